#pragma once
// A simulated ad-mediation service that behaves like a mediation SDK: initialisation with a
// consent state and country, loads that take time and may not fill (with an error code), shows
// that may fail, rewarded videos watched to the end, closed early or rewarded after the close,
// revenue notices, and a record of everything it was asked (the consent flags among them).
//
// Time is the engine's real time since start (a fixed step in headless runs, so a run replays
// exactly). Notices are delivered on the main loop, or, with `thread=worker`, from a worker
// thread that hands them to the main loop as an SDK's wrapper does.
//
// Settings (the "ads" object of "services.json", or --sim-ads KEY=VALUE):
//   consent=applies|does_not_apply|unknown  country=DE  init_latency=0  load_latency=0.5
//   fill_rate=1  no_fill_code=204  display_failure_rate=0  display_error_code=-23
//   rewarded=watched|closed_early|reward_after_close|duplicate_reward  ad_seconds=3
//   auto_close=true  click=false (the player taps a rewarded video: "rewarded clicked")
//   revenue=0.0125  network=SimNetwork  thread=main|worker  seed=1
//   placement=success|no_connection|protocol_error  placement_body=JSON (the ad placement data)
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads.h"

namespace platform {

enum class SimRewardedOutcome { Watched, ClosedEarly, RewardAfterClose, DuplicateReward };

struct SimAdSettings {
  ConsentDialogState consent = ConsentDialogState::Unknown;
  std::string country = "US";
  double initLatency = 0;
  double loadLatency = 0.5;
  double fillRate = 1;
  int noFillCode = 204;
  double displayFailureRate = 0;
  int displayErrorCode = -23;
  SimRewardedOutcome rewarded = SimRewardedOutcome::Watched;
  double adSeconds = 3;
  bool autoClose = true;
  bool click = false;
  double revenue = 0.0125;
  std::string network = "SimNetwork";
  bool workerThread = false;
  // The banner strip's height in canvas units: a 50 dp banner on a 1080-wide phone.
  float bannerHeight = 150;
  uint32_t seed = 1;
  PlacementFetch::Result placement = PlacementFetch::Result::Success;
  std::string placementBody = R"({"games":[{"bundleId":"com.tubesort.game","scenes":{},"remoteVariables":{}}]})";
};

// Applies one KEY=VALUE setting; false (with the reason) for an unknown key or a bad value,
// which leaves the settings as they were.
bool ApplySimAdSetting(SimAdSettings& settings, const std::string& key, const std::string& value, std::string* error = nullptr);

class SimAdService : public AdService {
 public:
  explicit SimAdService(SimAdSettings settings = {});
  ~SimAdService() override;

  void SetListener(AdListener* listener) override { listener_ = listener; }
  void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
  void InitializeSdk() override;
  bool IsInitialized() const override { return initialized_; }
  void SetHasUserConsent(bool consent) override;
  void SetIsAgeRestrictedUser(bool restricted) override;
  void SetDoNotSell(bool doNotSell) override;

  bool IsInterstitialReady(const std::string& unit) const override;
  void LoadInterstitial(const std::string& unit) override;
  void ShowInterstitial(const std::string& unit) override;
  bool IsRewardedAdReady(const std::string& unit) const override;
  void LoadRewardedAd(const std::string& unit) override;
  void ShowRewardedAd(const std::string& unit) override;

  void CreateBanner(const std::string& unit, BannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& unit, Color color) override;
  void ShowBanner(const std::string& unit) override;
  void HideBanner(const std::string& unit) override;
  float BannerRoom() const override { return record_.bannerShown ? settings.bannerHeight : 0.0f; }
  void ShowMediationDebugger() override { ++debuggerOpened; }
  // The placement settings' answer.
  std::optional<PlacementFetch> OwnPlacement() const override;

  // Delivers the notices that are due at real time `now` (the engine's pump calls it).
  void Pump(double now);
  bool HasScheduled() const { return !scheduled_.empty(); }
  // The player tapped the card's close button.
  void CloseTapped();

  SimAdSettings settings;

  // What the game asked.
  struct Record {
    std::string sdkKey;
    std::optional<bool> hasUserConsent, ageRestricted, doNotSell;
    int initializations = 0;
    int interstitialLoads = 0, rewardedLoads = 0;
    int interstitialsShown = 0, rewardedShown = 0;
    int rewardsSent = 0;
    bool bannerCreated = false, bannerShown = false;
    Color bannerColor;
    // Every load or show request, and the consent the service had been given when it came.
    int requests = 0;
    std::optional<bool> consentAtLastRequest;
    int rewardedClicks = 0;
  };
  const Record& record() const { return record_; }
  int debuggerOpened = 0;
  bool showing() const { return showing_ != Showing::None; }

 private:
  enum class Showing { None, Interstitial, Rewarded };
  struct Scheduled {
    double due;
    uint64_t order;
    std::function<void()> fn;
  };
  double Now() const;
  void After(double seconds, std::function<void()> fn);
  void Notify(std::function<void(AdListener&)> notice);
  AdInfo Info(const std::string& unit, const char* format) const;
  bool Draw(double chance);
  void Load(bool rewarded, const std::string& unit);
  void Show(bool rewarded, const std::string& unit);
  void EndShow(uint64_t show, bool completed);

  AdListener* listener_ = nullptr;
  std::string sdkKey_;
  bool initialized_ = false;
  bool interstitialLoaded_ = false, rewardedLoaded_ = false;
  bool interstitialLoading_ = false, rewardedLoading_ = false;
  Showing showing_ = Showing::None;
  std::string showingUnit_;
  uint64_t showId_ = 0;
  bool rewardSent_ = false;
  std::string bannerUnit_;
  std::vector<Scheduled> scheduled_;
  uint64_t order_ = 0;
  std::mt19937 random_;
  Record record_;
  // Worker-thread delivery: the threads, and a token the posted calls check.
  std::shared_ptr<SimAdService*> alive_;
};

// The installed service when it is the simulator, else nullptr.
SimAdService* SimAds();

}  // namespace platform
