// The analytics sender's operations: what each sends to which service, with which parameters.
#include "economy/app_constant.h"
#include "platform/headless/headless_app.h"
#include "platform/purchases.h"
#include "content/services.h"
#include "platform/sim/sim_analytics.h"
#include "services/analytic_events_sort.h"
#include "services_fixture.h"

namespace {

// Sends events through a real sender in a headless app and checks them by reading back the JSON
// lines that the services recorded in the test directory. SetUp builds the app and the sender,
// waits for the readiness answer and steps a frame, then deletes the record so that a test starts
// from nothing. A test calls sender methods and asks Lines for the records of one service, in the
// order they were written. Since records pile up in one file, tests that count them per case
// delete the file between cases.
class AnalyticEventsTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    app_ = std::make_unique<platform::HeadlessApp>();
    sender_ = platform::CreateGameObject("AnalyticEventsSort")->AddComponent<AnalyticEventsSort>();
    // Readiness is answered asynchronously, so the wait has to come before the check of
    // IsAnalyticsInitialized. A failed ASSERT in SetUp also keeps the test body from running with
    // a half-made fixture.
    ASSERT_TRUE(platform::WaitForServiceAnswers(10));
    app_->Step(1);
    ASSERT_TRUE(sender_->IsAnalyticsInitialized());
    // Anything recorded during start-up would upset the exact counts in the tests. A file that
    // does not exist is no error for remove.
    std::filesystem::remove(dir_ + "/analytics.jsonl");
  }
  void TearDown() override {
    // Reverse order of SetUp: the app is destroyed before the base class takes down what it set
    // up.
    app_.reset();
    ServicesTest::TearDown();
  }
  std::vector<platform::Json> Lines(const std::string& service) const {
    std::vector<platform::Json> out;
    for (const platform::Json& j : AnalyticsLines()) {
      if (j["service"] == service) out.push_back(j);
    }
    return out;
  }
  std::unique_ptr<platform::HeadlessApp> app_;
  // Not owned here. A test that replaces app_ must also set this pointer to the new app's
  // component.
  AnalyticEventsSort* sender_ = nullptr;
};

TEST_F(AnalyticEventsTest, APurchaseReportsEightyFivePerCentInSinglePrecision) {
  sender_->LogIn_app_purchaseEvent("gems_pack_1", "Fist of Gems", "EUR", 4.99, true, {});
  // The product is taken in float on purpose. In double it would differ in the low digits, and the
  // exact comparisons of price and value below would fail.
  const float expected = 4.99f * 0.85f;
  const auto b = Lines("app_events");
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0]["op"], "log_purchase");
  EXPECT_FLOAT_EQ(b[0]["params"]["amount"].get<float>(), expected);
  // Ties the result to a literal, so that a mistake in the formula for expected cannot hide: 4.99
  // * 0.85 = 4.2415. The tolerance leaves room for float rounding, whose step near 4 is about
  // 5e-7.
  EXPECT_NEAR(b[0]["params"]["amount"].get<double>(), 4.2415, 1e-5);
  EXPECT_EQ(b[0]["params"]["currency"], "EUR");
  EXPECT_EQ(b[0]["params"]["content_ID"], "gems_pack_1");
  EXPECT_EQ(b[0]["params"]["content"], "Fist of Gems");
  // The same flag takes two forms: the number 1 for app_events and the text "True" for analytics.
  EXPECT_EQ(b[0]["params"]["success"], 1);
  const auto a = Lines("analytics");
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0]["name"], "purchase");
  // Keys are collected by iteration so that their order is compared too. The expected list is not
  // alphabetical, so Json has to keep the order of insertion.
  std::vector<std::string> keys;
  for (auto it = a[0]["params"].begin(); it != a[0]["params"].end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"item_id", "item_name", "currency", "price", "value", "success"}));
  EXPECT_EQ(a[0]["params"]["item_id"], "gems_pack_1");
  EXPECT_EQ(a[0]["params"]["item_name"], "Fist of Gems");
  EXPECT_EQ(a[0]["params"]["currency"], "EUR");
  // Exact equality works because widening a float to double loses nothing; a value computed in
  // double would not match.
  EXPECT_EQ(a[0]["params"]["price"].get<double>(), static_cast<double>(expected));
  EXPECT_EQ(a[0]["params"]["value"].get<double>(), static_cast<double>(expected));
  EXPECT_EQ(a[0]["params"]["success"], "True");
}

TEST_F(AnalyticEventsTest, EventNamesAndParameters) {
  struct Case {
    std::function<void(AnalyticEventsSort&)> send;
    std::vector<std::string> sent;  // name and parameters, in order
  };
  const Case cases[] = {
      {[](auto& s) { s.Log_level_complete_Event(10); }, {"level_end {\"level\":10}", "level_10_complete"}},
      {[](auto& s) { s.Log_level_complete_Event(50); }, {"level_end {\"level\":50}", "level_50_complete"}},
      {[](auto& s) { s.Log_level_complete_Event(11); }, {"level_end {\"level\":11}"}},
      {[](auto& s) { s.Log_level_complete_Event(60); }, {"level_end {\"level\":60}"}},
      {[](auto& s) { s.Log_level_start_Event(3); }, {"level_start {\"level\":3}"}},
      {[](auto& s) { s.Log_Custom_Level_Event("skip_level", 4); }, {"skip_level {\"level\":4}"}},
      {[](auto& s) { s.LogAd_rewarded_shownEvent("chest_keys"); }, {"ad_rewarded_shown {\"placement\":\"chest_keys\"}"}},
      {[](auto& s) { s.Log_LimitedOffer_getEvent("store"); }, {"log_limitedOffer_getEvent {\"placement\":\"store\"}"}},
      {[](auto& s) {
         s.LogInterstitial_first_Event();
         s.LogInterstitial_5th_Event();
         s.LogInterstitial_10th_Event();
         s.LogInterstitial_15th_Event();
         s.LogInterstitial_20thEvent();
         s.LogAd_interstitial_shownEvent();
       },
       {"first_interstitial", "fifth_interstitial", "tenth_interstitial", "fifteen_interstitial", "twenty_interstitial",
        "ad_interstitial_shown"}},
      {[](auto& s) {
         s.LogRewarded_first_Event();
         s.LogRewarded_3rd_Event();
         s.LogRewarded_5th_Event();
         s.LogRewarded_10thEvent();
         s.Log_VipSubscription_getEvent();
         s.Log_Custom_Event("buy_item_hint");
       },
       {"first_rewarded", "third_rewarded", "fifth_rewarded", "tenth_rewarded", "log_vipSubscription_getEvent", "buy_item_hint"}},
      {[](auto& s) {
         s.Log_Tutorial_Begin_getEvent();
         s.Log_Tutorial_Begin_getEvent();
         s.Log_Tutorial_Completed_getEvent();
       },
       {"tutorial_begin", "tutorial_complete"}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir_ + "/analytics.jsonl");
    c.send(*sender_);
    std::vector<std::string> sent;
    for (const platform::Json& j : Lines("analytics")) {
      sent.push_back(j["name"].get<std::string>() + (j["params"].empty() ? "" : " " + j["params"].dump()));
    }
    EXPECT_EQ(sent, c.sent);
  }
  EXPECT_EQ(prefs_table::TutorialStarted.Get(), 1);
}

TEST_F(AnalyticEventsTest, PurchaseVerificationReadsTheReceipt) {
  const std::string payload = platform::Json({{"json", "{\"orderId\":\"GPA.1\"}"}, {"signature", "c2ln"}}).dump();
  const std::string receipt = platform::Json({{"Store", "GooglePlay"}, {"Payload", payload}}).dump();
  sender_->_publicKey = "MIIBIjAN";
  platform::ClearLogLines();
  for (const std::string& r : {receipt, std::string("not json"), std::string(R"({"Payload": "{broken"})")}) {
    SCOPED_TRACE(r);
    std::filesystem::remove(dir_ + "/analytics.jsonl");
    sender_->InAppVerifyEvent("gems_pack_1", 4.99, "EUR", "T-1", PurchaseEventArgs{r});
    const auto c = Lines("attribution");
    ASSERT_EQ(c.size(), 1u) << "sent even without a receipt";
    const platform::Json& p = c[0]["params"];
    const bool good = r == receipt;
    // The service gets the signed data; the log file only how long it was.
    auto* attribution = dynamic_cast<platform::SimAttribution*>(&platform::Attribution());
    ASSERT_NE(attribution, nullptr);
    EXPECT_EQ(attribution->Validations().back().signature, good ? "c2ln" : "");
    EXPECT_EQ(attribution->Validations().back().purchaseData, good ? "{\"orderId\":\"GPA.1\"}" : "");
    EXPECT_EQ(p["signature"], good ? "(4 bytes, not recorded)" : "");
    EXPECT_EQ(platform::ReadWholeFile(dir_ + "/analytics.jsonl").value_or("").find("GPA.1"), std::string::npos);
    EXPECT_EQ(p["publicKey"], "MIIBIjAN");
    EXPECT_EQ(p["price"], "4.99");
    EXPECT_EQ(
        p["additionalParameters"],
        platform::Json::parse(R"({"productId":"gems_pack_1","price":"4.99","currencySymbol":"EUR","transactionId":"T-1"})"));
    EXPECT_EQ(platform::LogContains("No receipt"), !good);
    platform::ClearLogLines();
  }
}

// The key comes from the settings; with none set the validation is skipped, said once.
TEST_F(AnalyticEventsTest, PurchaseVerificationKeyIsASettingAndWithoutOneNothingIsSent) {
  const std::string payload = platform::Json({{"json", "{\"orderId\":\"GPA.1\"}"}, {"signature", "c2ln"}}).dump();
  const PurchaseEventArgs receipt{platform::Json({{"Store", "GooglePlay"}, {"Payload", payload}}).dump()};
  sender_->_publicKey.clear();
  platform::SetStorePublicKey("");
  const content::ServicesFile file = content::ReadServicesFile(R"({"attribution": {"public_key": "MIIBsetting"}})");
  EXPECT_EQ(file.attributionPublicKey, "MIIBsetting");
  platform::SetAttributionPublicKey(file.attributionPublicKey);
  sender_->InAppVerifyEvent("gems_pack_1", 4.99, "EUR", "T-1", receipt);
  ASSERT_EQ(Lines("attribution").size(), 1u);
  EXPECT_EQ(Lines("attribution")[0]["params"]["publicKey"], "MIIBsetting");
  std::filesystem::remove(dir_ + "/analytics.jsonl");
  platform::SetAttributionPublicKey("");
  platform::ClearLogLines();
  sender_->InAppVerifyEvent("gems_pack_1", 4.99, "EUR", "T-1", receipt);
  sender_->InAppVerifyEvent("gems_pack_1", 4.99, "EUR", "T-2", receipt);
  EXPECT_TRUE(Lines("attribution").empty());
  int told = 0;
  for (const auto& l : platform::TakeLogLines()) told += l.text.find("no store public key is set") != std::string::npos;
  EXPECT_EQ(told, 1);
}

TEST_F(AnalyticEventsTest, NothingGoesToAnAnalyticsServiceThatIsNotReady) {
  // The sender from SetUp is already initialized, so app and sender are made again. The
  // unavailable service must be in place before they are.
  app_.reset();
  auto a = std::make_unique<platform::RecordingAnalytics>();
  a->available = false;
  platform::SetAnalyticsService(std::move(a));
  app_ = std::make_unique<platform::HeadlessApp>();
  sender_ = platform::CreateGameObject("AnalyticEventsSort")->AddComponent<AnalyticEventsSort>();
  ASSERT_TRUE(platform::WaitForServiceAnswers(10));
  app_->Step(2);
  // An answer did come and it was no. The two checks together tell this from a sender that is
  // still waiting.
  EXPECT_TRUE(sender_->HasReadinessAnswer());
  EXPECT_FALSE(sender_->IsAnalyticsInitialized());
  std::filesystem::remove(dir_ + "/analytics.jsonl");
  sender_->Log_level_start_Event(1);
  // One purchase call addresses two services, and only its analytics half is held back.
  sender_->LogIn_app_purchaseEvent("p", "P", "USD", 1.0, false, {});
  EXPECT_TRUE(Lines("analytics").empty());
  EXPECT_EQ(Lines("app_events").size(), 1u) << "the app-events service is not affected";
}

}  // namespace
