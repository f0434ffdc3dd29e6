#include "ads/ads_manager_sort.h"

#include <algorithm>

#include "ads/ads_placement.h"
#include "ads/rewarded_slot.h"
#include "economy/app_constant.h"
#include "economy/wallet.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "services/analytic_events_sort.h"
#include "services/remote_data_holder.h"
#include "services/startup_gate.h"

namespace {

// Also spaces out retries: without it, a load that fails at once would be repeated without a
// pause.
constexpr double kLoadDelaySeconds = 1.5;

platform::AdService& Sdk() { return platform::Ads(); }

}  // namespace

void AdsManagerSort::Awake() {
  // A second manager, for example from a reloaded scene, removes itself. Start and OnDestroy test
  // instance as well, so the duplicate never touches the service.
  if (instance != nullptr && instance != this) {
    platform::Destroy(&gameObject());
    return;
  }
  instance = this;
  // Detached from its parent first, so that it does not depend on a scene object that goes away
  // with its scene.
  transform().SetParent(nullptr, true);
  platform::DontDestroyOnLoad(&gameObject());
  const platform::AdSettings& settings = platform::CurrentAdSettings();
  // Values already set on the component win; the shared settings fill just the empty ones.
  if (sdkKey.empty()) sdkKey = settings.sdkKey;
  if (BannerAdUnitId.empty()) BannerAdUnitId = settings.bannerAdUnitId;
  if (InterstitialAdUnitIdGeneric.empty()) InterstitialAdUnitIdGeneric = settings.interstitialAdUnitId;
  if (RewardedAdUnitIdGeneric.empty()) RewardedAdUnitIdGeneric = settings.rewardedAdUnitId;
}

void AdsManagerSort::Start() {
  if (instance != this) return;
  // The listener goes in before InitializeSdk, so the initialised notice cannot be missed even if
  // it comes during that call.
  Sdk().SetListener(this);
  Sdk().SetSdkKey(sdkKey);
  Sdk().InitializeSdk();
  platform::SetKeepScreenAwake(true);
  if (_isEnableDebugger) StartCoroutine(OpenDebuggerLater());
}

bool AdsManagerSort::ConsentSettled() { return prefs_table::EulaAccepted.Get() == 1; }
bool AdsManagerSort::ConsentGiven() { return ConsentSettled() && prefs_table::npa.Get() != 1; }

void AdsManagerSort::ApplyConsent() {
  const bool consent = ConsentGiven();
  if (consentTold_ && consent == hasConsent_) return;
  consentTold_ = true;
  hasConsent_ = consent;
  Sdk().SetHasUserConsent(consent);
  platform::Log(std::string("Ad consent: ") + (consent ? "given" : ConsentSettled() ? "refused" : "not answered yet"));
}

void AdsManagerSort::Update() {
  if (instance != this || !adsInitialized_) return;
  // A banner asked for before consent was settled shows once it is.
  if (bannerAsked_ && !isBannerShowing && ConsentSettled() && !bannerHeld_) ShowBanner();
}

void AdsManagerSort::OnDestroy() {
  // A duplicate being destroyed must not take the listener away from the manager that stays.
  if (instance != this) return;
  Sdk().SetListener(nullptr);
  instance = nullptr;
}

platform::Task AdsManagerSort::OpenDebuggerLater() {
  co_await platform::WaitForSeconds{5};
  OpenDebugger();
}

void AdsManagerSort::OpenDebugger() { Sdk().ShowMediationDebugger(); }

// ---------------------------------------------------------------------------------------------
// Start-up and consent

void AdsManagerSort::OnSdkInitialized(const platform::SdkConfiguration& configuration) {
  ConsentHandler(configuration);
  platform::Log("MAX SDK Initialized");
  // Turns true even while the consent panel is still open; adsInitialized_ is the flag that waits
  // for the answer.
  _isSdkInitialized = true;
}

void AdsManagerSort::ConsentHandler(const platform::SdkConfiguration& configuration) {
  _sdkConfiguration = configuration;
  switch (configuration.consentDialogState) {
    case platform::ConsentDialogState::Applies: {
      platform::Log("Country code: " + configuration.countryCode);
      if (prefs_table::EulaAccepted.Get() == 1) break;
      gdprChecking = true;
      const platform::Template panel = platform::LoadTemplate(kConsentPanel);
      if (!panel) {
        // Without the panel nobody can answer: go on without consent (asked again next run).
        platform::LogWarning("No consent panel; ads go on without the player's consent");
        gdprChecking = false;
        ShowPopUp();
        return;
      }
      platform::Instantiate(panel);
      platform::Engine::Current().SetTimeScale(0);
      return;
    }
    case platform::ConsentDialogState::DoesNotApply:
      prefs_table::EulaAccepted.Set(1);
      platform::prefs::Save();
      break;
    case platform::ConsentDialogState::Unknown: break;
  }
  ShowPopUp();
}

void AdsManagerSort::GDPRPopupAccepted(bool hasConsent) {
  if (!gdprChecking) return;  // a second validation does nothing
  platform::Engine::Current().SetTimeScale(1);
  prefs_table::EulaAccepted.Set(1);
  // The answer is kept: a refusal is the agreement's "npa" 1, which a later ACCEPT of the
  // agreement does not undo.
  prefs_table::npa.Set(hasConsent ? 0 : 1);
  platform::prefs::Save();
  gdprChecking = false;
  ShowPopUp();
}

void AdsManagerSort::ShowPopUp() {
  if (adsInitialized_) return;
  adsInitialized_ = true;
  ApplyConsent();
  Sdk().SetIsAgeRestrictedUser(false);
  Sdk().SetDoNotSell(false);
  // Interstitials, rewarded videos, the banner, revenue: the notices are this listener's; the
  // loops start here.
  StartCoroutine(LoadInterstitialLater());
  StartCoroutine(LoadRewardedLater());
  Sdk().CreateBanner(BannerAdUnitId, platform::BannerPosition::BottomCenter);
  Sdk().SetBannerBackgroundColor(BannerAdUnitId, platform::Color(0, 0, 0, 1));
  if (bannerAsked_) ShowBanner();
  startup_gate::Reached(startup_gate::Step::ConsentSettled);
}

// ---------------------------------------------------------------------------------------------
// Interstitials

platform::Task AdsManagerSort::LoadInterstitialLater() {
  platform::Log("Interstitial ad requesting to load  " + InterstitialAdUnitIdGeneric);
  co_await platform::WaitForSeconds{kLoadDelaySeconds};
  ApplyConsent();
  if (!Sdk().IsInterstitialReady(InterstitialAdUnitIdGeneric)) Sdk().LoadInterstitial(InterstitialAdUnitIdGeneric);
}

void AdsManagerSort::OnInterstitialLoaded(const std::string& unit, const platform::AdInfo& /*info*/) {
  platform::Log("Interstitial loaded " + unit);
  isInterstitialLoaded = true;
}

void AdsManagerSort::OnInterstitialLoadFailed(const std::string& unit, const platform::AdErrorInfo& error) {
  platform::Log("_Interstitial failed to load with error code: " + std::to_string(error.code) + " " + unit);
  // A failed load schedules the next one with no limit on attempts, so loading picks up again by
  // itself once the network returns.
  StartCoroutine(LoadInterstitialLater());
}

void AdsManagerSort::OnInterstitialDisplayFailed(const std::string& unit, const platform::AdErrorInfo& error,
                                                 const platform::AdInfo& /*info*/) {
  platform::Log("_Interstitial failed to display with error code: " + std::to_string(error.code) + "  " + unit);
  // The loaded ad could not be used, so the cycle starts over here; the hidden notice that
  // normally restarts it belongs to a show that worked.
  StartCoroutine(LoadInterstitialLater());
}

void AdsManagerSort::OnInterstitialDisplayed(const std::string& unit, const platform::AdInfo& /*info*/) {
  platform::SetAudioPaused(true);
  platform::Log("_Interstitial Ads Is Displayed: " + unit);
  const int n = prefs_table::interstitialShownCount.Get();
  InterstitialMilestone(n);
  prefs_table::interstitialShownCount.Set(n + 1);
  if (run.analytics != nullptr) run.analytics->LogAd_interstitial_shownEvent();
}

void AdsManagerSort::InterstitialMilestone(int shown) {
  AnalyticEventsSort* a = run.analytics;
  if (a == nullptr) return;
  switch (shown) {
    case 0: a->LogInterstitial_first_Event(); break;
    case 4: a->LogInterstitial_5th_Event(); break;
    case 9: a->LogInterstitial_10th_Event(); break;
    case 14: a->LogInterstitial_15th_Event(); break;
    case 19: a->LogInterstitial_20thEvent(); break;
    default: break;
  }
}

void AdsManagerSort::OnInterstitialHidden(const std::string& unit, const platform::AdInfo& /*info*/) {
  platform::SetAudioPaused(false);
  isInterstitialLoaded = false;
  platform::Log("_Interstitial dismissed " + unit);
  StartCoroutine(LoadInterstitialLater());
}

void AdsManagerSort::ShowInterstitial(std::string_view placement) {
  requested_.emplace_back(placement);
  if (prefs_table::RemoveAd.Get() == 1) {
    platform::Log("RemoveAdsPurchased no inter AD to be shown");
    return;
  }
  if (run.placement != nullptr) {
    const auto tuning = CurrentRemoteData();
    const platform::TimeSnapshot& now = platform::Time();
    if (!(now.realtimeSinceStartup > static_cast<double>(tuning->inter_first_delay)) ||
        prefs_table::currentLevel.Get() < tuning->inter_first_level) {
      platform::Log("Startup game conditions preventing ads to be shown from remoteVariables");
      return;
    }
    const double sinceReward = now.time - static_cast<double>(rVShownTime);
    if (!(sinceReward > static_cast<double>(tuning->inter_pause_after_RV))) {
      platform::Log("Inter_pause_after_RV not met with time dif: " + std::to_string(sinceReward));
      return;
    }
  }
  if (Sdk().IsInterstitialReady(InterstitialAdUnitIdGeneric)) {
    ApplyConsent();
    Sdk().ShowInterstitial(InterstitialAdUnitIdGeneric);
  } else {
    platform::Log("Failed to Show Interstitial as it is not ready");
  }
}

// ---------------------------------------------------------------------------------------------
// Rewarded videos

platform::Task AdsManagerSort::LoadRewardedLater() {
  co_await platform::WaitForSeconds{kLoadDelaySeconds};
  platform::Log("Rewarded ad requesting to load " + RewardedAdUnitIdGeneric);
  ApplyConsent();
  if (!Sdk().IsRewardedAdReady(RewardedAdUnitIdGeneric)) Sdk().LoadRewardedAd(RewardedAdUnitIdGeneric);
}

platform::Task AdsManagerSort::CheckButtonsLater(double seconds) {
  // The buttons get the state that holds after the wait. If the video was shown and closed in that
  // time, they are disabled, not enabled.
  co_await platform::WaitForSeconds{seconds};
  CheckButtonsStatus();
}

void AdsManagerSort::CheckButtonsStatus() {
  // A destroyed button leaves the list when it goes (ForgetButton); null entries are skipped.
  for (RewardedSlot* b : allRewardButtons) {
    if (b == nullptr) continue;
    if (b->setLoaded) b->setLoaded(_isAdLoaded);
  }
}

void AdsManagerSort::ForgetButton(RewardedSlot* button) {
  std::erase(allRewardButtons, button);
  if (currentRewardedButton == button) currentRewardedButton = nullptr;
  if (showReward_ && showReward_->button == button) showReward_->button = nullptr;
}

void AdsManagerSort::ShowRewardedVideo(RewardedSlot* rewardButton) {
  if (rewardedShowing_) {
    platform::Log("A rewarded video is already showing");
    return;
  }
  currentRewardedButton = rewardButton;
  ShowRewardedAd();
}

void AdsManagerSort::ShowRewardedAd() {
  if (rewardedShowing_ || !Sdk().IsRewardedAdReady(RewardedAdUnitIdGeneric)) return;
  if (currentRewardedButton != nullptr) {
    ShowReward reward;
    reward.goods = currentRewardedButton->goods ? currentRewardedButton->goods() : RewardGoods{};
    reward.pay = currentRewardedButton->pay;
    reward.button = currentRewardedButton;
    reward.name = currentRewardedButton->name ? currentRewardedButton->name() : std::string();
    showReward_ = std::move(reward);
  } else {
    showReward_.reset();
  }
  rewardedShowing_ = true;
  ApplyConsent();
  Sdk().ShowRewardedAd(RewardedAdUnitIdGeneric);
}

void AdsManagerSort::OnRewardedLoaded(const std::string& unit, const platform::AdInfo& /*info*/) {
  platform::Log("Rewarded ad loaded " + unit);
  _isAdLoaded = true;
  CheckButtonsStatus();
  // The second pass a second later reaches buttons that joined the list after the first.
  StartCoroutine(CheckButtonsLater(1.0));
}

void AdsManagerSort::OnRewardedLoadFailed(const std::string& unit, const platform::AdErrorInfo& error) {
  platform::Log("Rewarded ad failed to load with error code: " + std::to_string(error.code) + " " + unit);
  _isAdLoaded = false;
  StartCoroutine(LoadRewardedLater());
  CheckButtonsStatus();
}

void AdsManagerSort::OnRewardedDisplayFailed(const std::string& unit, const platform::AdErrorInfo& error,
                                             const platform::AdInfo& /*info*/) {
  platform::Log("Rewarded ad failed to display with error code: " + std::to_string(error.code) + " " + unit);
  rewardedShowing_ = false;
  // Nothing was watched, so the claim is dropped. OnRewardedHidden keeps it, because there the
  // reward may still follow.
  showReward_.reset();
  _isAdLoaded = false;
  CheckButtonsStatus();
  StartCoroutine(LoadRewardedLater());
}

void AdsManagerSort::OnRewardedDisplayed(const std::string& unit, const platform::AdInfo& /*info*/) {
  platform::SetAudioPaused(true);
  platform::Log("Rewarded ad displayed" + unit);
}

void AdsManagerSort::OnRewardedClicked(const std::string& unit, const platform::AdInfo& /*info*/) {
  platform::Log("Rewarded ad clicked " + unit);
}

void AdsManagerSort::OnRewardedHidden(const std::string& unit, const platform::AdInfo& /*info*/) {
  platform::SetAudioPaused(false);
  platform::Log("Rewarded ad dismissed " + unit);
  // The reward of this show may still come (some networks send it after the close).
  rewardedShowing_ = false;
  // A video serves one show, so the buttons stay disabled until OnRewardedLoaded reports the next
  // one.
  _isAdLoaded = false;
  CheckButtonsStatus();
  StartCoroutine(LoadRewardedLater());
}

void AdsManagerSort::OnRewardedReceivedReward(const std::string& unit, const std::string& /*label*/, int /*amount*/,
                                              const platform::AdInfo& /*info*/) {
  platform::Log("Rewarded ad received reward  " + unit);
  _isAdLoaded = false;
  CheckButtonsStatus();
  if (!showReward_) {
    // A second notice for the same show, or a show nobody asked for: one grant per show.
    platform::Log("Rewarded ad reward already paid or not asked for; nothing granted");
    return;
  }
  const ShowReward reward = std::move(*showReward_);
  showReward_.reset();
  if (reward.button != nullptr) {
    if (reward.button->rewarded) reward.button->rewarded();
  } else {
    // The button went away with its scene: its goods are paid all the same.
    platform::Log("Rewarding " + reward.name + " after its button went away");
    if (reward.pay) reward.pay(*loaded, reward.goods);
    if (run.analytics != nullptr) run.analytics->LogAd_rewarded_shownEvent(RewardTypeName(reward.goods.type));
    if (Wallet* wallet = loaded->wallet) {
      wallet->Save();
    } else {
      platform::LogWarning("No profile for the reward of " + reward.name + "; nothing granted");
    }
  }
  rVShownTime = static_cast<float>(platform::Time().time);
  const int n = prefs_table::reardedShownCount.Get();
  RewardedMilestone(n);
  prefs_table::reardedShownCount.Set(n + 1);
}

void AdsManagerSort::RewardedMilestone(int shown) {
  AnalyticEventsSort* a = run.analytics;
  if (a == nullptr) return;
  switch (shown) {
    case 0: a->LogRewarded_first_Event(); break;
    case 2: a->LogRewarded_3rd_Event(); break;
    case 4: a->LogRewarded_5th_Event(); break;
    case 9: a->LogRewarded_10thEvent(); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------
// Banner and revenue

void AdsManagerSort::ShowBanner() {
  if (prefs_table::RemoveAd.Get() == 1) {
    platform::Log("RemoveAdsPurchased");
    return;
  }
  // Asked before the banner was created, before consent settled or before the player reached the
  // game: shown once all three are so.
  if (!adsInitialized_ || !ConsentSettled() || bannerHeld_) {
    bannerAsked_ = true;
    return;
  }
  ApplyConsent();
  Sdk().ShowBanner(BannerAdUnitId);
  isBannerShowing = true;
}

void AdsManagerSort::ReleaseBanner() {
  if (!bannerHeld_) return;
  bannerHeld_ = false;
  if (bannerAsked_) ShowBanner();
}

void AdsManagerSort::HideBanner() {
  // Withdraws a request still waiting for consent; otherwise ShowPopUp would bring up a banner
  // that was hidden meanwhile.
  bannerAsked_ = false;
  Sdk().HideBanner(BannerAdUnitId);
  isBannerShowing = false;
}

void AdsManagerSort::OnAdRevenuePaid(const std::string& unit, const platform::AdInfo& info) {
  platform::Log("OnAdRevenuePaidEvent");
  platform::Analytics().LogEvent("ad_impression_max", {{"ad_platform", std::string(kAdPlatform)},
                                                       {"ad_source", info.networkName},
                                                       {"ad_unit_name", unit},
                                                       {"ad_format", info.adFormat},
                                                       {"value", info.revenue},
                                                       {"currency", std::string("USD")}});
}
