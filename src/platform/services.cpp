#include "platform/services.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/ads.h"
#include "platform/analytics_backend.h"
#include "platform/data_folder.h"
#include "platform/http.h"
#include "platform/json.h"
#include "platform/sim/sim_game_services.h"
#include "platform/log.h"
#include "platform/remote_config.h"
#include "platform/sim/sim_ads.h"
#include "platform/sim/sim_analytics.h"
#include "platform/sim/sim_purchases.h"
#include "platform/sim/sim_remote_config.h"

namespace platform {
namespace {

// Settings of a section: a value of the wrong type is logged and left at its default.
template <class T>
void Take(const Json& section, const char* key, T& into, std::string_view where) {
  auto it = section.find(key);
  if (it == section.end()) return;
  try {
    into = it->get<T>();
  } catch (const Json::exception&) {
    LogWarning("services.json: " + std::string(where) + "." + key + " has a value of the wrong type; ignored");
  }
}

// Returns a copy, and an empty object for a missing or misshapen section, so callers can look up
// keys without checking first.
Json Section(const Json& root, const char* key) {
  auto it = root.find(key);
  if (it == root.end()) return Json::object();
  if (!it->is_object()) {
    LogWarning(std::string("services.json: ") + key + " is not an object; ignored");
    return Json::object();
  }
  return *it;
}

std::string CheckedUrl(const std::string& url, std::string_view what) {
  if (url.empty() || IsHttpUrl(url)) return url;
  LogWarning(std::string(what) + ": not an http or https address, the simulator stays: " + url);
  return {};
}

// The ad settings and the simulator: "ads" of the file, then the --sim-ads entries.
void InstallAds(const Json& section, const ServiceOptions& options) {
  AdSettings ad;
  SimAdSettings sim;
  for (const auto& [key, value] : section.items()) {
    std::string* setting = key == "sdk_key"             ? &ad.sdkKey
                           : key == "banner_unit"       ? &ad.bannerAdUnitId
                           : key == "interstitial_unit" ? &ad.interstitialAdUnitId
                           : key == "rewarded_unit"     ? &ad.rewardedAdUnitId
                           : key == "placement_url"     ? &ad.placementUrl
                                                        : nullptr;
    if (setting != nullptr) {
      Take(section, key.c_str(), *setting, "ads");
      continue;
    }
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    std::string error;
    if (!ApplySimAdSetting(sim, key, text, &error)) LogWarning("services.json: ads." + error + "; ignored");
  }
  for (const std::string& kv : options.simAds) {
    const size_t eq = kv.find('=');
    std::string error;
    if (eq == std::string::npos || !ApplySimAdSetting(sim, kv.substr(0, eq), kv.substr(eq + 1), &error)) {
      LogWarning("--sim-ads " + (error.empty() ? kv + ": takes KEY=VALUE" : error) + "; ignored");
    }
  }
  if (!options.adsPlacementUrl.empty()) ad.placementUrl = options.adsPlacementUrl;
  ad.placementUrl = CheckedUrl(ad.placementUrl, "ads placement");
  SetAdSettings(std::move(ad));
  SetAdService(std::make_unique<SimAdService>(std::move(sim)));
}

}  // namespace

void InstallServices(const ServiceOptions& options) {
  Json root = Json::object();
  const std::string path = PersistentDataPath() + "/services.json";
  if (std::optional<std::string> text = ReadWholeFile(path)) {
    std::string error;
    std::optional<Json> j = ParseJson(*text, &error);
    if (j && j->is_object()) {
      root = std::move(*j);
    } else {
      LogWarning("services.json is not a JSON object (" + (error.empty() ? "wrong shape" : error) + "); ignored");
    }
  }

  std::string remoteUrl = options.remoteConfigUrl;
  std::string analyticsUrl = options.analyticsUrl;
  if (remoteUrl.empty()) Take(root, "remote_config_url", remoteUrl, "services");
  if (analyticsUrl.empty()) Take(root, "analytics_url", analyticsUrl, "services");
  remoteUrl = CheckedUrl(remoteUrl, "remote config");
  analyticsUrl = CheckedUrl(analyticsUrl, "analytics");

  if (!remoteUrl.empty()) {
    SetRemoteConfigService(MakeHttpRemoteConfig(remoteUrl));
  } else {
    const Json s = Section(root, "remote_config");
    SimRemoteConfigSettings settings;
    std::string result = "success";
    Take(s, "result", result, "remote_config");
    if (auto r = SimFetchResultFromName(result)) {
      settings.result = *r;
    } else {
      LogWarning("services.json: remote_config.result " + result + " is unknown; success");
    }
    Take(s, "latency", settings.latencySeconds, "remote_config");
    Take(s, "throttle_seconds", settings.throttleSeconds, "remote_config");
    std::map<std::string, std::string> values;
    Take(s, "values", values, "remote_config");
    settings.values.insert(values.begin(), values.end());
    settings.latencySeconds = std::clamp(settings.latencySeconds, 0.0, 60.0);
    SetRemoteConfigService(std::make_unique<SimRemoteConfig>(std::move(settings)));
  }

  const Json a = Section(root, "analytics");
  auto sim = std::make_unique<RecordingAnalytics>();
  Take(a, "available", sim->available, "analytics");
  Take(a, "status", sim->failureStatus, "analytics");
  Take(a, "delay", sim->readinessDelaySeconds, "analytics");
  sim->readinessDelaySeconds = std::clamp(sim->readinessDelaySeconds, 0.0, 60.0);
  if (!analyticsUrl.empty()) {
    AnalyticsBackendOptions backend;
    backend.url = analyticsUrl;
    SetAnalyticsService(std::make_unique<AnalyticsBackend>(std::move(sim), std::move(backend)));
  } else {
    SetAnalyticsService(std::move(sim));
  }

  auto appEvents = std::make_unique<SimAppEvents>();
  Take(Section(root, "app_events"), "initializes", appEvents->initializes, "app_events");
  SetAppEventsService(std::move(appEvents));

  auto core = std::make_unique<SimGameServicesCore>();
  Take(Section(root, "game_services"), "throw", core->throwMessage, "game_services");
  SetGameServicesCore(std::move(core));

  SetAttributionService(nullptr);
  SetProgressionAnalyticsService(nullptr);
  InstallAds(Section(root, "ads"), options);

  SimStoreSettings store;
  store.confirm = options.confirmPurchases;
  ApplySimStoreSettings(store, Section(root, "store"));
  for (const std::string& kv : options.simStore) {
    const size_t eq = kv.find('=');
    std::string error;
    if (eq == std::string::npos || !ApplySimStoreSetting(store, kv.substr(0, eq), kv.substr(eq + 1), &error)) {
      LogWarning("--sim-store " + kv + ": " + (error.empty() ? "not KEY=VALUE" : error) + "; ignored");
    }
  }
  SetPurchaseService(std::make_unique<SimPurchases>(std::move(store)));
}

}  // namespace platform
