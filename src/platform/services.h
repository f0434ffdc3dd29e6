#pragma once
// Installing the outside services of a run: remote configuration, analytics (A, B, C and
// progression). By default the simulators, set up by "services.json" in the data folder when it
// is there:
//   {"remote_config_url": "https://...", "analytics_url": "https://...",
//    "remote_config": {"result": "throttled", "latency": 0.5, "throttle_seconds": 60,
//                      "values": {"sort_data": "{\"level_up_gems\": 77}"}},
//    "analytics": {"available": false, "status": "NoConnection", "delay": 0.5},
//    "app_events": {"initializes": true},
//    "consent": {"state": "applies", "country": "DE"},
//    "game_services": {"throw": "no core"}}
// An address (from the options, else from the file) installs the HTTP remote configuration or
// the analytics back end. Call with the data folder set, before the first scene.
#include <string>

namespace platform {

struct ServiceOptions {
  std::string remoteConfigUrl;  // --remote-config URL
  std::string analyticsUrl;     // --analytics-url URL
};

void InstallServices(const ServiceOptions& options);

}  // namespace platform
