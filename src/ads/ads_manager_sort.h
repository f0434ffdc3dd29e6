#pragma once
// The advertising manager: one for the whole run. It starts the ad-mediation service, settles
// consent, keeps an interstitial and a rewarded video loaded (a new load 1.5 s of game time after
// every show and failure), shows interstitials when the rules allow, pays a rewarded video's
// reward to the goods of the button that asked for it, counts shows for the milestone events,
// shows the banner on request and reports paid revenue.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/rewarded_slot.h"
#include "flow/scene_context.h"
#include "platform/ads.h"
#include "platform/scene.h"
#include "platform/tasks.h"

struct RewardedSlot;

class AdsManagerSort : public platform::Component, public platform::AdListener {
 public:
  static inline AdsManagerSort* instance = nullptr;
  // The consent panel's template (built with the start-up screens).
  static constexpr const char* kConsentPanel = "GDPR/GDPRCanvas";
  static constexpr const char* kAdPlatform = "AppLovin MAX";

  // The managers it reports to (handed over where they are made) and the loaded game scene
  // (attached by the scene's build), for a video's reward paid after its button went away.
  RunManagers run;
  LoadedScene loaded;

  std::vector<RewardedSlot*> allRewardButtons;
  RewardedSlot* currentRewardedButton = nullptr;
  // Settings: filled from the ad settings when the manager comes to life.
  std::string sdkKey;
  std::string BannerAdUnitId;
  std::string InterstitialAdUnitIdGeneric;
  std::string RewardedAdUnitIdGeneric;
  bool _isEnableDebugger = false;

  bool isBannerShowing = false;
  bool _isAdLoaded = false;
  bool _isSdkInitialized = false;
  float rVShownTime = 0;
  platform::SdkConfiguration _sdkConfiguration;
  bool gdprChecking = false;
  bool isInterstitialLoaded = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Consent is settled once the player answered the agreement or the consent panel (or the
  // service reported that no consent is needed): "EulaAccepted" is 1. The consent the service is
  // given is the stored answer ("npa" not 1) once settled, none before.
  static bool ConsentSettled();
  static bool ConsentGiven();

  void ShowInterstitial(std::string_view placement);
  void ShowRewardedVideo(RewardedSlot* rewardButton);
  void ShowRewardedAd();
  void CheckButtonsStatus();
  // Asked for before the player has reached the game (the splash, the agreement, the
  // tutorial), the banner waits for ReleaseBanner.
  void ShowBanner();
  void HideBanner();
  // The player is at the main menu or in a level: a banner asked for shows from now on.
  void ReleaseBanner();
  // The consent panel's validation: `hasConsent` is the player's answer, passed to the SDK.
  // The start-up screens' consent panel calls this when the player validates.
  void GDPRPopupAccepted(bool hasConsent = true);
  void OpenDebugger();

  // A rewarded-video button going away: it leaves the list and is no longer the current one.
  void ForgetButton(RewardedSlot* button);
  // Whether the completion step has run (ads initialised, the game scene allowed to open).
  bool adsInitialized() const { return adsInitialized_; }

  // The placements requested so far in this run, oldest first (for tests and the runner).
  const std::vector<std::string>& requestedPlacements() const { return requested_; }

  // The service's notices.
  void OnSdkInitialized(const platform::SdkConfiguration& configuration) override;
  void OnInterstitialLoaded(const std::string& unit, const platform::AdInfo& info) override;
  void OnInterstitialLoadFailed(const std::string& unit, const platform::AdErrorInfo& error) override;
  void OnInterstitialDisplayFailed(const std::string& unit, const platform::AdErrorInfo& error,
                                   const platform::AdInfo& info) override;
  void OnInterstitialDisplayed(const std::string& unit, const platform::AdInfo& info) override;
  void OnInterstitialHidden(const std::string& unit, const platform::AdInfo& info) override;
  void OnRewardedLoaded(const std::string& unit, const platform::AdInfo& info) override;
  void OnRewardedLoadFailed(const std::string& unit, const platform::AdErrorInfo& error) override;
  void OnRewardedDisplayFailed(const std::string& unit, const platform::AdErrorInfo& error,
                               const platform::AdInfo& info) override;
  void OnRewardedDisplayed(const std::string& unit, const platform::AdInfo& info) override;
  void OnRewardedClicked(const std::string& unit, const platform::AdInfo& info) override;
  void OnRewardedHidden(const std::string& unit, const platform::AdInfo& info) override;
  void OnRewardedReceivedReward(const std::string& unit, const std::string& label, int amount,
                                const platform::AdInfo& info) override;
  void OnAdRevenuePaid(const std::string& unit, const platform::AdInfo& info) override;

 private:
  // The reward of the video now showing: who asked and what it pays; granted once.
  struct ShowReward {
    RewardGoods goods;
    std::function<bool(const SceneContext&, const RewardGoods&)> pay;
    RewardedSlot* button = nullptr;  // cleared by ForgetButton
    std::string name;
  };

  void ConsentHandler(const platform::SdkConfiguration& configuration);
  // Tells the service the current answer when it changed: before every request, so an answer
  // given during the run applies from the next request on.
  void ApplyConsent();
  void ShowPopUp();
  platform::Task LoadInterstitialLater();
  platform::Task LoadRewardedLater();
  platform::Task CheckButtonsLater(double seconds);
  platform::Task OpenDebuggerLater();
  void InterstitialMilestone(int shown);
  void RewardedMilestone(int shown);

  bool adsInitialized_ = false;
  bool hasConsent_ = true;
  bool consentTold_ = false;
  bool rewardedShowing_ = false;
  bool bannerAsked_ = false;  // the banner was asked for before it was created, consent settled or it was released
  bool bannerHeld_ = true;    // until the player reaches the game
  std::optional<ShowReward> showReward_;
  std::vector<std::string> requested_;
};
