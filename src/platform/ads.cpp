#include "platform/ads.h"

#include "platform/http.h"
#include "platform/main_loop.h"
#include "platform/unavailable.h"

namespace platform {
namespace {

// No ad service installed: the SDK starts (so that the game goes past its consent step), every
// load fails, a show fails, the banner never appears.
class UnavailableAds : public AdService {
 public:
  ~UnavailableAds() override { state_->listener = nullptr; }
  void SetListener(AdListener* listener) override { state_->listener = listener; }
  void SetSdkKey(const std::string& /*key*/) override {}
  void InitializeSdk() override {
    notice_.Say();
    Post([](AdListener& l) { l.OnSdkInitialized(SdkConfiguration{}); });
  }
  bool IsInitialized() const override { return false; }
  void SetHasUserConsent(bool /*consent*/) override {}
  void SetIsAgeRestrictedUser(bool /*restricted*/) override {}
  void SetDoNotSell(bool /*doNotSell*/) override {}

  bool IsInterstitialReady(const std::string& /*unit*/) const override { return false; }
  void LoadInterstitial(const std::string& unit) override {
    Post([unit](AdListener& l) { l.OnInterstitialLoadFailed(unit, Error()); });
  }
  void ShowInterstitial(const std::string& unit) override {
    Post([unit](AdListener& l) { l.OnInterstitialDisplayFailed(unit, Error(), AdInfo{unit, "", "INTER", 0}); });
  }
  bool IsRewardedAdReady(const std::string& /*unit*/) const override { return false; }
  void LoadRewardedAd(const std::string& unit) override {
    Post([unit](AdListener& l) { l.OnRewardedLoadFailed(unit, Error()); });
  }
  void ShowRewardedAd(const std::string& unit) override {
    Post([unit](AdListener& l) { l.OnRewardedDisplayFailed(unit, Error(), AdInfo{unit, "", "REWARDED", 0}); });
  }

  void CreateBanner(const std::string& /*unit*/, BannerPosition /*position*/) override { notice_.Say(); }
  void SetBannerBackgroundColor(const std::string& /*unit*/, Color /*color*/) override {}
  void ShowBanner(const std::string& /*unit*/) override { notice_.Say(); }
  void HideBanner(const std::string& /*unit*/) override {}
  float BannerRoom() const override { return 0; }
  void ShowMediationDebugger() override { notice_.Say(); }

 private:
  struct State {
    AdListener* listener = nullptr;
  };
  static AdErrorInfo Error() { return {-1, "no ad service installed"}; }
  // Notices come on the main loop, as a service's do; they reach the listener of that time.
  void Post(std::function<void(AdListener&)> notice) {
    notice_.Say();
    PostToMainLoop([state = state_, notice = std::move(notice)] {
      if (state->listener != nullptr) notice(*state->listener);
    });
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
  UnavailableNotice notice_{"Ads: no ad service installed; no ad loads or shows"};
};

std::unique_ptr<AdService>& Installed() {
  static std::unique_ptr<AdService> service = std::make_unique<UnavailableAds>();
  return service;
}

AdSettings& Settings() {
  static AdSettings settings;
  return settings;
}

std::shared_ptr<AdPresenter>& Presenter() {
  static std::shared_ptr<AdPresenter> presenter;
  return presenter;
}

}  // namespace

AdService& Ads() { return *Installed(); }

std::unique_ptr<AdService> SetAdService(std::unique_ptr<AdService> service) {
  if (!service) service = std::make_unique<UnavailableAds>();
  std::swap(service, Installed());
  return service;
}

const AdSettings& CurrentAdSettings() { return Settings(); }
void SetAdSettings(AdSettings settings) { Settings() = std::move(settings); }

void SetAdPresenter(std::shared_ptr<AdPresenter> presenter) { Presenter() = std::move(presenter); }
AdPresenter* CurrentAdPresenter() { return Presenter().get(); }

void FetchAdsPlacement(std::function<void(PlacementFetch)> answer) {
  using Result = PlacementFetch::Result;
  const std::string& url = CurrentAdSettings().placementUrl;
  if (url.empty()) {
    PlacementFetch fetch;
    if (std::optional<PlacementFetch> own = Ads().OwnPlacement()) {
      fetch = std::move(*own);
    } else {
      fetch.error = "no address for the ad placement data";
    }
    PostToMainLoop([answer = std::move(answer), fetch = std::move(fetch)] { answer(fetch); });
    return;
  }
  HttpRequest request;
  request.url = url;
  HttpSend(std::move(request), [answer = std::move(answer)](HttpResponse r) {
    PlacementFetch fetch;
    switch (r.error) {
      case HttpError::None:
        fetch.result = r.status >= 200 && r.status < 300 ? Result::Success : Result::ProtocolError;
        fetch.body = std::move(r.body);
        if (fetch.result != Result::Success) fetch.error = "HTTP status " + std::to_string(r.status);
        break;
      case HttpError::TooLarge:
        fetch.result = Result::DataProcessingError;
        fetch.error = r.errorText;
        break;
      default:
        fetch.result = Result::ConnectionError;
        fetch.error = std::string(HttpErrorName(r.error)) + " " + r.errorText;
        break;
    }
    answer(fetch);
  });
}

std::string_view ConsentDialogStateName(ConsentDialogState state) {
  switch (state) {
    case ConsentDialogState::Applies: return "applies";
    case ConsentDialogState::DoesNotApply: return "does_not_apply";
    case ConsentDialogState::Unknown: break;
  }
  return "unknown";
}

}  // namespace platform
