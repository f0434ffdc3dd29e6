// A service the program installed none of is unavailable: it answers every request, with a
// failure, on the main loop where a service would, and never crashes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/game_services.h"
#include "platform/main_loop.h"
#include "platform/purchases.h"
#include "platform/remote_config.h"
#include "platform/review.h"
#include "platform/sim/simulators.h"

namespace {

class UnavailableServices : public ::testing::Test {
 protected:
  void TearDown() override { platform::InstallSimulators(); }
};

struct AdEvents : platform::AdListener {
  std::vector<std::string> seen;
  void OnSdkInitialized(const platform::SdkConfiguration&) override { seen.push_back("initialized"); }
  void OnRewardedLoadFailed(const std::string& unit, const platform::AdErrorInfo&) override {
    seen.push_back("rewarded load failed " + unit);
  }
  void OnInterstitialDisplayFailed(const std::string& unit, const platform::AdErrorInfo&, const platform::AdInfo&) override {
    seen.push_back("interstitial display failed " + unit);
  }
};

struct StoreEvents : platform::StoreListener {
  std::vector<std::string> seen;
  void OnInitialized() override { seen.push_back("initialized"); }
  void OnInitializeFailed(platform::InitializationFailureReason reason) override {
    seen.push_back(std::string("initialize failed ") + std::string(platform::InitializationFailureReasonName(reason)));
  }
  platform::PurchaseProcessingResult ProcessPurchase(const platform::Product&) override {
    seen.push_back("purchase");
    return platform::PurchaseProcessingResult::Complete;
  }
  void OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason reason) override {
    seen.push_back("purchase failed " + product.id + " " + std::string(platform::PurchaseFailureReasonName(reason)));
  }
  void OnPurchaseDeferred(const platform::Product&) override { seen.push_back("deferred"); }
};

TEST_F(UnavailableServices, AdsStartButNothingLoadsOrShows) {
  platform::SetAdService(nullptr);
  AdEvents events;
  platform::AdService& ads = platform::Ads();
  ads.SetListener(&events);
  ads.InitializeSdk();
  ads.LoadRewardedAd("r");
  ads.ShowInterstitial("i");
  EXPECT_TRUE(events.seen.empty()) << "answers come on the main loop";
  platform::RunPostedCalls();
  EXPECT_EQ(events.seen, (std::vector<std::string>{"initialized", "rewarded load failed r", "interstitial display failed i"}));
  EXPECT_FALSE(ads.IsRewardedAdReady("r"));
  EXPECT_EQ(ads.BannerRoom(), 0.0f);

  // A listener that went is not called.
  ads.LoadRewardedAd("r");
  ads.SetListener(nullptr);
  platform::RunPostedCalls();
  EXPECT_EQ(events.seen.size(), 3u);
}

TEST_F(UnavailableServices, TheStoreCannotBeReached) {
  platform::SetPurchaseService(nullptr);
  StoreEvents events;
  platform::PurchaseService& store = platform::Purchases();
  store.Initialize(&events, platform::DefaultProductCatalog());
  store.InitiatePurchase("tubesort_buy_pro");
  std::optional<bool> restored;
  store.RestoreTransactions([&restored](bool ok) { restored = ok; });
  platform::RunPostedCalls();
  EXPECT_EQ(events.seen, (std::vector<std::string>{"initialize failed PurchasingUnavailable",
                                                   "purchase failed tubesort_buy_pro PurchasingUnavailable"}));
  EXPECT_EQ(restored, false);
  EXPECT_FALSE(store.IsInitialized());
  EXPECT_TRUE(store.AllProducts().empty());
  EXPECT_EQ(store.WithID("tubesort_buy_pro"), nullptr);

  // Detached before the answer: nothing reaches the listener.
  store.Initialize(&events, {});
  store.Detach(&events);
  platform::RunPostedCalls();
  EXPECT_EQ(events.seen.size(), 2u);
}

TEST_F(UnavailableServices, TheOtherServicesAnswerWithAFailure) {
  platform::SetAnalyticsService(nullptr);
  platform::SetRemoteConfigService(nullptr);
  platform::SetReviewService(nullptr);
  platform::SetGameServicesCore(nullptr);
  std::optional<bool> available;
  platform::Analytics().CheckReadiness([&available](bool ok, const std::string&) { available = ok; });
  std::optional<platform::FetchTaskOutcome> fetched;
  platform::RemoteConfig().FetchAsync(0, [&fetched](platform::FetchTaskOutcome o) { fetched = o; });
  platform::RunPostedCalls();
  EXPECT_EQ(available, false);
  EXPECT_EQ(fetched, platform::FetchTaskOutcome::Faulted);
  EXPECT_FALSE(platform::RemoteConfig().Activate());
  EXPECT_EQ(platform::RemoteConfig().GetValue("sort_data"), "");

  std::optional<platform::ReviewErrorCode> review;
  platform::Review().RequestReviewFlow(
      [&review](std::optional<platform::ReviewInfo>, platform::ReviewErrorCode e) { review = e; });
  EXPECT_EQ(review, platform::ReviewErrorCode::PlayStoreNotFound);
  std::string initError;
  platform::GameServices().InitializeAsync({}, [&initError](const std::string& e) { initError = e; });
  EXPECT_FALSE(initError.empty());
  // Calls that take no answer are dropped.
  platform::AppEvents().LogAppEvent("x");
  platform::Attribution().ValidateAndSendInAppPurchase({});
  platform::ProgressionAnalytics().DesignEvent("x", 1.0f);
  EXPECT_FALSE(platform::AppEvents().IsInitialized());
}

}  // namespace
