#include "platform/sim/sim_ads.h"

#include <algorithm>
#include <charconv>

#include "platform/log.h"
#include "platform/main_loop.h"
#include "platform/scene.h"

namespace platform {
namespace {

// Runs the installed simulator's due notices once per frame.
class SimAdsPump : public FrameSystem {
 public:
  void OnFrame(const TimeSnapshot& time) override {
    // The service is looked up every frame, so replacing it needs no new pump.
    if (SimAdService* sim = SimAds()) sim->Pump(time.realtimeSinceStartup);
  }
  bool HasPendingWork() const override {
    const SimAdService* sim = SimAds();
    return sim != nullptr && sim->HasScheduled();
  }
};

// Called on each scheduling, so the pump is added with the first notice scheduled under the
// current engine. Without an engine it does nothing, and notices wait in the queue.
void EnsurePump() {
  if (!Engine::HasCurrent()) return;
  Engine& engine = Engine::Current();
  if (engine.GetSystem<SimAdsPump>() == nullptr) engine.AddSystem(FramePhase::Triggers, std::make_unique<SimAdsPump>());
}

bool ParseNumber(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The whole text must be used, so "0.5s" fails. The self-comparison rejects NaN, which
  // from_chars can parse and which would slip through the callers' range checks, because both
  // comparisons are false for it.
  return ec == std::errc() && ptr == end && out == out;
}

bool ParseWhole(const std::string& text, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

const char* Flag(bool b) { return b ? "true" : "false"; }

}  // namespace

bool ApplySimAdSetting(SimAdSettings& s, const std::string& key, const std::string& value, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = key + "=" + value + ": " + why;
    return false;
  };
  double number = 0;
  long long whole = 0;
  auto seconds = [&](double& into) {
    if (!ParseNumber(value, number) || number < 0 || number > 600) return fail("takes seconds from 0 to 600");
    into = number;
    return true;
  };
  auto chance = [&](double& into) {
    if (!ParseNumber(value, number) || number < 0 || number > 1) return fail("takes a chance from 0 to 1");
    into = number;
    return true;
  };
  auto code = [&](int& into) {
    if (!ParseWhole(value, whole) || whole < INT32_MIN || whole > INT32_MAX) return fail("takes a whole number");
    into = static_cast<int>(whole);
    return true;
  };
  if (key == "consent") {
    if (value == "applies") s.consent = ConsentDialogState::Applies;
    else if (value == "does_not_apply") s.consent = ConsentDialogState::DoesNotApply;
    else if (value == "unknown") s.consent = ConsentDialogState::Unknown;
    else return fail("takes applies, does_not_apply or unknown");
    return true;
  }
  if (key == "country") {
    if (value.size() > 8) return fail("takes a country code");
    s.country = value;
    return true;
  }
  if (key == "init_latency") return seconds(s.initLatency);
  if (key == "load_latency") return seconds(s.loadLatency);
  if (key == "ad_seconds") return seconds(s.adSeconds);
  if (key == "fill_rate") return chance(s.fillRate);
  if (key == "display_failure_rate") return chance(s.displayFailureRate);
  if (key == "no_fill_code") return code(s.noFillCode);
  if (key == "display_error_code") return code(s.displayErrorCode);
  if (key == "rewarded") {
    if (value == "watched") s.rewarded = SimRewardedOutcome::Watched;
    else if (value == "closed_early") s.rewarded = SimRewardedOutcome::ClosedEarly;
    else if (value == "reward_after_close") s.rewarded = SimRewardedOutcome::RewardAfterClose;
    else if (value == "duplicate_reward") s.rewarded = SimRewardedOutcome::DuplicateReward;
    else return fail("takes watched, closed_early, reward_after_close or duplicate_reward");
    return true;
  }
  if (key == "click") {
    if (value != "true" && value != "false") return fail("takes true or false");
    s.click = value == "true";
    return true;
  }
  if (key == "auto_close") {
    if (value != "true" && value != "false") return fail("takes true or false");
    s.autoClose = value == "true";
    return true;
  }
  if (key == "revenue") {
    if (!ParseNumber(value, number) || number < 0 || number > 1000) return fail("takes US dollars from 0 to 1000");
    s.revenue = number;
    return true;
  }
  if (key == "banner_height") {
    if (!ParseNumber(value, number) || number < 0 || number > 600) return fail("takes canvas units from 0 to 600");
    s.bannerHeight = static_cast<float>(number);
    return true;
  }
  if (key == "network") {
    s.network = value;
    return true;
  }
  if (key == "thread") {
    if (value != "main" && value != "worker") return fail("takes main or worker");
    s.workerThread = value == "worker";
    return true;
  }
  if (key == "seed") {
    if (!ParseWhole(value, whole) || whole < 0 || whole > UINT32_MAX) return fail("takes a whole number");
    s.seed = static_cast<uint32_t>(whole);
    return true;
  }
  if (key == "placement") {
    if (value == "success") s.placement = PlacementFetch::Result::Success;
    else if (value == "no_connection") s.placement = PlacementFetch::Result::ConnectionError;
    else if (value == "protocol_error") s.placement = PlacementFetch::Result::ProtocolError;
    else return fail("takes success, no_connection or protocol_error");
    return true;
  }
  if (key == "placement_body") {
    s.placementBody = value;
    return true;
  }
  return fail("unknown setting");
}

// The generator is seeded from the member, so settings has to be declared before random_, and
// changing the seed later has no effect on the draws. alive_ is a shared cell holding this
// object's address, which posted notices consult.
SimAdService::SimAdService(SimAdSettings s)
    : settings(std::move(s)), random_(settings.seed), alive_(std::make_shared<SimAdService*>(this)) {}

SimAdService::~SimAdService() { *alive_ = nullptr; }

double SimAdService::Now() const { return Engine::HasCurrent() ? Time().realtimeSinceStartup : 0.0; }

// Nothing runs inside this call: even a delay of 0 waits for a Pump. The rising order number keeps
// notices with equal due times in the order they were scheduled.
void SimAdService::After(double seconds, std::function<void()> fn) {
  EnsurePump();
  scheduled_.push_back(Scheduled{Now() + seconds, ++order_, std::move(fn)});
}

void SimAdService::Pump(double now) {
  // Due notices in time order; a notice may schedule more (those wait for a later frame).
  std::vector<Scheduled> due;
  auto split =
      std::stable_partition(scheduled_.begin(), scheduled_.end(), [now](const Scheduled& s) { return s.due > now + 1e-9; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(scheduled_.end()));
  scheduled_.erase(split, scheduled_.end());
  std::sort(due.begin(), due.end(),
            [](const Scheduled& a, const Scheduled& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (Scheduled& s : due) s.fn();
}

void SimAdService::Notify(std::function<void(AdListener&)> notice) {
  if (!settings.workerThread) {
    if (listener_ != nullptr) notice(*listener_);
    return;
  }
  // As an SDK's wrapper: the native side answers on its own thread, the wrapper posts to the
  // main loop. The thread has posted before this returns, so the notice reaches the game in the
  // frame's posted calls however the threads are scheduled: a headless run, whose frames take no
  // real time, gets every notice on the same frame each run.
  std::thread([alive = alive_, notice = std::move(notice)]() mutable {
    PostToMainLoop([alive, notice = std::move(notice)] {
      if (SimAdService* self = *alive; self != nullptr && self->listener_ != nullptr) notice(*self->listener_);
    });
  }).join();
}

AdInfo SimAdService::Info(const std::string& unit, const char* format) const {
  return AdInfo{unit, settings.network, format, settings.revenue};
}

// Chances of 0 and 1 are decided without drawing a number, so they leave the random sequence
// untouched. In between, a number from 0 up to but excluding 1 is compared with the chance.
bool SimAdService::Draw(double chance) {
  if (chance >= 1) return true;
  if (chance <= 0) return false;
  return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < chance;
}

void SimAdService::InitializeSdk() {
  ++record_.initializations;
  Log("[sim ads] initialising, consent " + std::string(ConsentDialogStateName(settings.consent)) + ", country " +
      settings.country);
  // Capturing this is sound here because the queue belongs to the service, so its entries go when
  // it does.
  After(settings.initLatency, [this] {
    // Set before the notice, so a listener that asks from its callback already sees the SDK as
    // initialised.
    initialized_ = true;
    const SdkConfiguration config{settings.consent, settings.country};
    Notify([config](AdListener& l) { l.OnSdkInitialized(config); });
  });
}

void SimAdService::SetHasUserConsent(bool consent) {
  record_.hasUserConsent = consent;
  Log(std::string("[sim ads] has_user_consent=") + Flag(consent));
}
void SimAdService::SetIsAgeRestrictedUser(bool restricted) {
  record_.ageRestricted = restricted;
  Log(std::string("[sim ads] is_age_restricted_user=") + Flag(restricted));
}
void SimAdService::SetDoNotSell(bool doNotSell) {
  record_.doNotSell = doNotSell;
  Log(std::string("[sim ads] do_not_sell=") + Flag(doNotSell));
}

// Readiness is tracked per format, not per unit: loading any interstitial unit makes every
// interstitial unit ready.
bool SimAdService::IsInterstitialReady(const std::string& /*unit*/) const { return interstitialLoaded_; }
bool SimAdService::IsRewardedAdReady(const std::string& /*unit*/) const { return rewardedLoaded_; }
void SimAdService::LoadInterstitial(const std::string& unit) { Load(false, unit); }
void SimAdService::LoadRewardedAd(const std::string& unit) { Load(true, unit); }
void SimAdService::ShowInterstitial(const std::string& unit) { Show(false, unit); }
void SimAdService::ShowRewardedAd(const std::string& unit) { Show(true, unit); }

void SimAdService::Load(bool rewarded, const std::string& unit) {
  ++record_.requests;
  record_.consentAtLastRequest = record_.hasUserConsent;
  bool& loading = rewarded ? rewardedLoading_ : interstitialLoading_;
  const bool loaded = rewarded ? rewardedLoaded_ : interstitialLoaded_;
  ++(rewarded ? record_.rewardedLoads : record_.interstitialLoads);
  if (loading || loaded) return;
  loading = true;
  After(settings.loadLatency, [this, rewarded, unit] {
    (rewarded ? rewardedLoading_ : interstitialLoading_) = false;
    const bool filled = Draw(settings.fillRate);
    if (filled) {
      (rewarded ? rewardedLoaded_ : interstitialLoaded_) = true;
      const AdInfo info = Info(unit, rewarded ? "REWARDED" : "INTER");
      Notify([rewarded, unit, info](AdListener& l) {
        rewarded ? l.OnRewardedLoaded(unit, info) : l.OnInterstitialLoaded(unit, info);
      });
    } else {
      const AdErrorInfo error{settings.noFillCode, "No fill"};
      Notify([rewarded, unit, error](AdListener& l) {
        rewarded ? l.OnRewardedLoadFailed(unit, error) : l.OnInterstitialLoadFailed(unit, error);
      });
    }
  });
}

void SimAdService::Show(bool rewarded, const std::string& unit) {
  ++record_.requests;
  record_.consentAtLastRequest = record_.hasUserConsent;
  bool& loaded = rewarded ? rewardedLoaded_ : interstitialLoaded_;
  const AdInfo info = Info(unit, rewarded ? "REWARDED" : "INTER");
  const bool fails = !loaded || showing() || Draw(settings.displayFailureRate);
  if (fails) {
    const AdErrorInfo error{loaded ? settings.displayErrorCode : -24, loaded ? "Display failed" : "Not ready"};
    After(0, [this, rewarded, unit, error, info] {
      Notify([rewarded, unit, error, info](AdListener& l) {
        rewarded ? l.OnRewardedDisplayFailed(unit, error, info) : l.OnInterstitialDisplayFailed(unit, error, info);
      });
    });
    if (!showing()) loaded = false;
    return;
  }
  loaded = false;
  ++(rewarded ? record_.rewardedShown : record_.interstitialsShown);
  showing_ = rewarded ? Showing::Rewarded : Showing::Interstitial;
  showingUnit_ = unit;
  rewardSent_ = false;
  const uint64_t show = ++showId_;
  Log(std::string("[sim ads] showing ") + (rewarded ? "a rewarded video" : "an interstitial"));
  Notify([rewarded, unit, info](AdListener& l) {
    rewarded ? l.OnRewardedDisplayed(unit, info) : l.OnInterstitialDisplayed(unit, info);
  });
  if (settings.revenue > 0) Notify([unit, info](AdListener& l) { l.OnAdRevenuePaid(unit, info); });
  if (AdPresenter* p = CurrentAdPresenter()) p->ShowAdCard(rewarded, settings.adSeconds, [this] { CloseTapped(); });
  if (rewarded && settings.click) {
    // The player taps the video a quarter of the way in.
    After(settings.adSeconds * 0.25, [this, show, unit, info] {
      if (show != showId_ || !showing()) return;
      ++record_.rewardedClicks;
      Notify([unit, info](AdListener& l) { l.OnRewardedClicked(unit, info); });
    });
  }
  const bool early = rewarded && settings.rewarded == SimRewardedOutcome::ClosedEarly;
  After(early ? settings.adSeconds * 0.5 : settings.adSeconds, [this, show, early] { EndShow(show, !early); });
}

void SimAdService::EndShow(uint64_t show, bool completed) {
  if (show != showId_ || !showing()) return;
  const bool rewarded = showing_ == Showing::Rewarded;
  const std::string unit = showingUnit_;
  const AdInfo info = Info(unit, rewarded ? "REWARDED" : "INTER");
  auto reward = [&] {
    ++record_.rewardsSent;
    rewardSent_ = true;
    Notify([unit, info](AdListener& l) { l.OnRewardedReceivedReward(unit, "Reward", 1, info); });
  };
  auto hide = [&] {
    showing_ = Showing::None;
    if (AdPresenter* p = CurrentAdPresenter()) p->HideAdCard();
    Notify([rewarded, unit, info](AdListener& l) {
      rewarded ? l.OnRewardedHidden(unit, info) : l.OnInterstitialHidden(unit, info);
    });
  };
  if (!rewarded || !completed) {
    hide();
    return;
  }
  if (rewardSent_) {  // the countdown ended earlier; the player closes now
    hide();
    return;
  }
  switch (settings.rewarded) {
    case SimRewardedOutcome::RewardAfterClose:
      hide();
      reward();
      return;
    case SimRewardedOutcome::DuplicateReward:
      reward();
      reward();
      break;
    default: reward(); break;
  }
  if (settings.autoClose) hide();
}

// Passes the current show number, so a tap applies to whatever is on screen. An interstitial
// counts as completed at any time, a rewarded video only once its reward was sent.
void SimAdService::CloseTapped() {
  if (!showing()) return;
  // Before the countdown's end a rewarded video is closed early: no reward.
  EndShow(showId_, showing_ != Showing::Rewarded || rewardSent_);
}

void SimAdService::CreateBanner(const std::string& unit, BannerPosition /*position*/) {
  record_.bannerCreated = true;
  bannerUnit_ = unit;
}

// Only stored: the presenter receives the colour with the next ShowBanner or HideBanner.
void SimAdService::SetBannerBackgroundColor(const std::string& /*unit*/, Color color) { record_.bannerColor = color; }

void SimAdService::ShowBanner(const std::string& unit) {
  if (!record_.bannerCreated) return;
  ++record_.requests;
  record_.consentAtLastRequest = record_.hasUserConsent;
  record_.bannerShown = true;
  if (AdPresenter* p = CurrentAdPresenter()) p->SetBannerShown(true, record_.bannerColor, settings.bannerHeight);
  const AdInfo info = Info(unit, "BANNER");
  After(settings.loadLatency, [this, unit, info] {
    if (!record_.bannerShown) return;
    Notify([unit, info](AdListener& l) { l.OnBannerLoaded(unit, info); });
    if (settings.revenue > 0) Notify([unit, info](AdListener& l) { l.OnAdRevenuePaid(unit, info); });
  });
}

// The banner stays created, so ShowBanner can bring it back without another CreateBanner.
void SimAdService::HideBanner(const std::string& /*unit*/) {
  record_.bannerShown = false;
  if (AdPresenter* p = CurrentAdPresenter()) p->SetBannerShown(false, record_.bannerColor, settings.bannerHeight);
}

std::optional<PlacementFetch> SimAdService::OwnPlacement() const {
  PlacementFetch fetch;
  fetch.result = settings.placement;
  if (fetch.result == PlacementFetch::Result::Success) {
    fetch.body = settings.placementBody;
  } else {
    fetch.error = "simulated failure";
  }
  return fetch;
}

SimAdService* SimAds() { return dynamic_cast<SimAdService*>(&Ads()); }

}  // namespace platform
