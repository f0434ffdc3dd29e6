#pragma once
// The ad-mediation service, as the game uses it: the account key and initialisation with the
// consent outcome, the consent flags, interstitial and rewarded video (ready / load / show), the
// banner, the mediation debugger, and the notifications of all of them.
//
// Notifications reach the one registered AdListener on the main loop, one at a time (a service
// that answers on a worker thread hands them over through PostToMainLoop).
//
// The account key and the ad unit ids are settings (AdSettings, filled by InstallServices from
// "services.json"), never values in the code.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace platform {

enum class ConsentDialogState { Unknown, Applies, DoesNotApply };

struct SdkConfiguration {
  ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
  std::string countryCode;
};

struct AdInfo {
  std::string adUnitIdentifier;
  std::string networkName;
  std::string adFormat;  // "INTER", "REWARDED", "BANNER"
  double revenue = 0;    // US dollars
};

struct AdErrorInfo {
  int code = 0;
  std::string message;
};

enum class BannerPosition { BottomCenter, TopCenter };

class AdListener {
 public:
  virtual ~AdListener() = default;
  virtual void OnSdkInitialized(const SdkConfiguration& /*configuration*/) {}
  virtual void OnInterstitialLoaded(const std::string& /*unit*/, const AdInfo& /*info*/) {}
  virtual void OnInterstitialLoadFailed(const std::string& /*unit*/, const AdErrorInfo& /*error*/) {}
  virtual void OnInterstitialDisplayFailed(const std::string& /*unit*/, const AdErrorInfo& /*error*/, const AdInfo& /*info*/) {}
  virtual void OnInterstitialDisplayed(const std::string& /*unit*/, const AdInfo& /*info*/) {}
  virtual void OnInterstitialHidden(const std::string& /*unit*/, const AdInfo& /*info*/) {}
  virtual void OnRewardedLoaded(const std::string& /*unit*/, const AdInfo& /*info*/) {}
  virtual void OnRewardedLoadFailed(const std::string& /*unit*/, const AdErrorInfo& /*error*/) {}
  virtual void OnRewardedDisplayFailed(const std::string& /*unit*/, const AdErrorInfo& /*error*/, const AdInfo& /*info*/) {}
  virtual void OnRewardedDisplayed(const std::string& /*unit*/, const AdInfo& /*info*/) {}
  virtual void OnRewardedClicked(const std::string& /*unit*/, const AdInfo& /*info*/) {}
  virtual void OnRewardedHidden(const std::string& /*unit*/, const AdInfo& /*info*/) {}
  // The SDK's reward label and amount are passed on; the game does not use them.
  virtual void OnRewardedReceivedReward(const std::string& /*unit*/, const std::string& /*label*/, int /*amount*/,
                                        const AdInfo& /*info*/) {}
  virtual void OnBannerLoaded(const std::string& /*unit*/, const AdInfo& /*info*/) {}
  virtual void OnAdRevenuePaid(const std::string& /*unit*/, const AdInfo& /*info*/) {}
};

// What the ad placement data's GET brought.
struct PlacementFetch {
  enum class Result { Success, ConnectionError, ProtocolError, DataProcessingError };
  Result result = Result::ConnectionError;
  std::string body;
  std::string error;  // for log lines
};

class AdService {
 public:
  virtual ~AdService() = default;
  // The listener gets every notification from now on (nullptr: none). Not owned.
  virtual void SetListener(AdListener* listener) = 0;
  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;
  virtual void SetHasUserConsent(bool consent) = 0;
  virtual void SetIsAgeRestrictedUser(bool restricted) = 0;
  virtual void SetDoNotSell(bool doNotSell) = 0;

  virtual bool IsInterstitialReady(const std::string& unit) const = 0;
  virtual void LoadInterstitial(const std::string& unit) = 0;
  virtual void ShowInterstitial(const std::string& unit) = 0;

  virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
  virtual void LoadRewardedAd(const std::string& unit) = 0;
  virtual void ShowRewardedAd(const std::string& unit) = 0;

  virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& unit, Color color) = 0;
  virtual void ShowBanner(const std::string& unit) = 0;
  virtual void HideBanner(const std::string& unit) = 0;
  // Canvas units along the bottom edge that the banner covers while it shows; 0 while hidden.
  virtual float BannerRoom() const = 0;

  virtual void ShowMediationDebugger() = 0;

  // The ad placement data the service holds itself (a simulator's settings), answered when the
  // settings give no address for it; nullopt: none.
  virtual std::optional<PlacementFetch> OwnPlacement() const { return std::nullopt; }
};

// The account key and ad unit ids of this build: settings.
struct AdSettings {
  std::string sdkKey;
  std::string bannerAdUnitId;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  std::string placementUrl;  // the ad placement data's address; empty: the simulated data
};
const AdSettings& CurrentAdSettings();
void SetAdSettings(AdSettings settings);

// How a shown ad and the banner appear on screen when the service draws nothing of its own (the
// simulator): the app installs a presenter that builds a card and a strip of its own.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  // A full-screen ad: `rewarded` tells which kind; `seconds` the countdown. The presenter calls
  // `closeTapped` when the player taps the card's close button.
  virtual void ShowAdCard(bool rewarded, double seconds, std::function<void()> closeTapped) = 0;
  virtual void HideAdCard() = 0;
  // The strip is `height` canvas units tall along the bottom edge.
  virtual void SetBannerShown(bool shown, Color background, float height) = 0;
};
void SetAdPresenter(std::shared_ptr<AdPresenter> presenter);
AdPresenter* CurrentAdPresenter();

// The ad placement data's one GET: over HTTP when the settings give an address, else the
// installed service's own data (AdService::OwnPlacement). The answer comes on the main loop.
void FetchAdsPlacement(std::function<void(PlacementFetch)> answer);

// The installed service. Until the program installs one it is unavailable: the SDK starts,
// every load fails, nothing shows (said once in the log).
AdService& Ads();
// Installs `service` (nullptr: none, unavailable); returns the previous one.
std::unique_ptr<AdService> SetAdService(std::unique_ptr<AdService> service);

std::string_view ConsentDialogStateName(ConsentDialogState state);

}  // namespace platform
