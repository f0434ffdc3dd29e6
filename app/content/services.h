#pragma once
// Where a program chooses its outside services: remote configuration, analytics (A, B, C and
// progression), ads, the store, review, game services, notifications and the browser. Each is
// its simulator (platform/sim), set up by "services.json" in the data folder when it is there:
//   {"remote_config_url": "https://...", "analytics_url": "https://..." (or {"app_events": "https://...", ...}),
//    "remote_config": {"result": "throttled", "latency": 0.5, "throttle_seconds": 60,
//                      "values": {"sort_data": "{\"level_up_gems\": 77}"}},
//    "analytics": {"available": false, "status": "NoConnection", "delay": 0.5},
//    "app_events": {"initializes": true},
//    "ads": {"sdk_key": "...", "banner_unit": "...", "interstitial_unit": "...",
//            "rewarded_unit": "...", "placement_url": "https://...", "consent": "applies", ...},
// The "ads" object also holds the ad simulator's settings (platform/sim/sim_ads.h); --sim-ads
// KEY=VALUE entries override them.
//    "store": {"outcome": "declined", "owned": "sub_monthly@2024-01-01T00:00:00Z@2024-02-01T00:00:00Z"},
//    "game_services": {"throw": "no core"},
//    "attribution": {"public_key": "MIIBIjAN..."},
//    "notifications": {"delay_seconds": 5},
//    "review": {"request_error": "ErrorRequestingFlow"}}
// The store is the simulator (settings: platform/sim/sim_purchases.h), its key the store key.
// An address (from the options, else from the file) installs the HTTP remote configuration or
// the analytics back end. Notifications are the recorder and the browser the recorder until the
// front end installs its own (the desktop's or the page's). Call with the data folder set,
// before the first scene.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads.h"
#include "platform/sim/sim_ads.h"
#include "platform/sim/sim_purchases.h"
#include "platform/sim/sim_remote_config.h"

namespace content {

struct ServiceOptions {
  std::string remoteConfigUrl;  // --remote-config URL
  // --analytics-url [SERVICE=]URL, repeatable: SERVICE is analytics (the default), app_events,
  // attribution or progression; each service posts to its own address with its own queue.
  std::vector<std::string> analyticsUrls;
  std::vector<std::string> simAds;     // --sim-ads KEY=VALUE
  std::string adsPlacementUrl;         // --ads-placement URL
  std::vector<std::string> simStore;   // --sim-store KEY=VALUE, after the file's settings
  bool confirmPurchases = false;       // the simulated store shows its confirmation card
  std::vector<std::string> simReview;  // --sim-review KEY=VALUE, after the file's settings
};

// What "services.json" sets. A bad entry is logged and skipped; what the file does not give
// keeps its default (nullopt: the simulator's own).
struct ServicesFile {
  std::string remoteConfigUrl;
  // "analytics_url": a text (the analytics service's) or an object of SERVICE: URL.
  std::map<std::string, std::string> analyticsUrls;
  platform::SimRemoteConfigSettings remoteConfig;  // latency 0 .. 60 s, throttling 0 .. a week
  std::optional<bool> analyticsAvailable;
  std::optional<std::string> analyticsStatus;
  std::optional<double> analyticsDelaySeconds;  // 0 .. 60
  std::optional<bool> appEventsInitialize;
  std::optional<std::string> gameServicesThrow;
  std::string attributionPublicKey;
  std::optional<double> reminderDelaySeconds;  // 0 .. a day
  std::map<std::string, std::string> review;   // the review simulator's settings
  platform::AdSettings ads;
  platform::SimAdSettings simAds;
  platform::SimStoreSettings store;
};
inline constexpr double kMaxSimLatencySeconds = 60;
inline constexpr double kMaxSimThrottleSeconds = 7 * 24 * 3600;
// The file's text; one that is not a JSON object is logged and read as an empty one.
ServicesFile ReadServicesFile(std::string_view text);

// The analytics services an address may be given to.
inline constexpr const char* kAnalyticsServiceNames[] = {"analytics", "app_events", "attribution", "progression"};
// "[SERVICE=]URL" as (service, url); nullopt for an unknown service name.
std::optional<std::pair<std::string, std::string>> SplitAnalyticsUrl(std::string_view entry);

void InstallServices(const ServiceOptions& options);

}  // namespace content
