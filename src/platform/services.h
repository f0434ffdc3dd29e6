#pragma once
// Installing the outside services of a run: remote configuration, analytics (A, B, C and
// progression). By default the simulators, set up by "services.json" in the data folder when it
// is there:
//   {"remote_config_url": "https://...", "analytics_url": "https://...",
//    "remote_config": {"result": "throttled", "latency": 0.5, "throttle_seconds": 60,
//                      "values": {"sort_data": "{\"level_up_gems\": 77}"}},
//    "analytics": {"available": false, "status": "NoConnection", "delay": 0.5},
//    "app_events": {"initializes": true},
//    "ads": {"sdk_key": "...", "banner_unit": "...", "interstitial_unit": "...",
//            "rewarded_unit": "...", "placement_url": "https://...", "consent": "applies", ...},
// The "ads" object also holds the ad simulator's settings (platform/sim/sim_ads.h); --sim-ads
// KEY=VALUE entries override them.
//    "store": {"outcome": "declined", "owned": "sub_monthly@2024-01-01T00:00:00Z@2024-02-01T00:00:00Z"},
//    "game_services": {"throw": "no core"}}
// The store is the simulator (settings: platform/sim/sim_purchases.h), its key the store key.
// An address (from the options, else from the file) installs the HTTP remote configuration or
// the analytics back end. Call with the data folder set, before the first scene.
#include <string>
#include <vector>

namespace platform {

struct ServiceOptions {
  std::string remoteConfigUrl;  // --remote-config URL
  std::string analyticsUrl;     // --analytics-url URL
  std::vector<std::string> simAds;  // --sim-ads KEY=VALUE
  std::string adsPlacementUrl;      // --ads-placement URL
  std::vector<std::string> simStore;  // --sim-store KEY=VALUE, after the file's settings
  bool confirmPurchases = false;      // the simulated store shows its confirmation card
};

void InstallServices(const ServiceOptions& options);

}  // namespace platform
