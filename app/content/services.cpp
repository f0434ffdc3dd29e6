#include "content/services.h"

#include <filesystem>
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
#include "platform/notifications.h"
#include "platform/remote_config.h"
#include "platform/review.h"
#include "platform/sim/sim_ads.h"
#include "platform/sim/sim_analytics.h"
#include "platform/sim/sim_browser.h"
#include "platform/sim/sim_notifications.h"
#include "platform/sim/sim_purchases.h"
#include "platform/sim/sim_remote_config.h"
#include "platform/sim/sim_review.h"

namespace content {
using namespace platform;
namespace {

// Settings of a section: a value of the wrong type is logged and left at its default.
template <class T>
bool Take(const Json& section, const char* key, T& into, std::string_view where) {
  auto it = section.find(key);
  if (it == section.end()) return false;
#if defined(__cpp_exceptions)
  try {
    into = it->get<T>();
    return true;
  } catch (const Json::exception&) {
    LogWarning("services.json: " + std::string(where) + "." + key + " has a value of the wrong type; ignored");
    return false;
  }
#else
  // Without exceptions a wrong type cannot be caught: the type is checked first.
  Json probe = *it;
  T value{};
  Json typed = value;
  if (probe.type() != typed.type() && !(probe.is_number() && typed.is_number())) {
    LogWarning("services.json: " + std::string(where) + "." + key + " has a value of the wrong type; ignored");
    return false;
  }
  into = it->get<T>();
  return true;
#endif
}

template <class T>
void Take(const Json& section, const char* key, std::optional<T>& into, std::string_view where) {
  T value{};
  if (Take(section, key, value, where)) into = std::move(value);
}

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

// The ad settings and the simulator's: the "ads" object.
void ReadAds(const Json& section, AdSettings& ad, SimAdSettings& sim) {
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
}

// The --sim-ads entries over the file's, then the ad settings and the simulator installed.
void InstallAds(AdSettings ad, SimAdSettings sim, const ServiceOptions& options) {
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

ServicesFile ReadServicesFile(std::string_view text) {
  ServicesFile file;
  std::string error;
  std::optional<Json> j = ParseJson(text, &error);
  if (!j || !j->is_object()) {
    LogWarning("services.json is not a JSON object (" + (error.empty() ? "wrong shape" : error) + "); ignored");
    j = Json::object();
  }
  const Json& root = *j;
  Take(root, "remote_config_url", file.remoteConfigUrl, "services");
  if (auto it = root.find("analytics_url"); it != root.end()) {
    if (it->is_string()) {
      file.analyticsUrls["analytics"] = it->get<std::string>();
    } else if (it->is_object()) {
      for (const auto& item : it->items()) {
        const std::string& service = item.key();
        const Json& url = item.value();
        const bool known = std::find_if(std::begin(kAnalyticsServiceNames), std::end(kAnalyticsServiceNames),
                                        [&service](const char* n) { return service == n; }) != std::end(kAnalyticsServiceNames);
        if (!known || !url.is_string()) {
          LogWarning("services.json: analytics_url." + service + " is not a known service with an address; ignored");
          continue;
        }
        file.analyticsUrls[service] = url.get<std::string>();
      }
    } else {
      LogWarning("services.json: analytics_url is neither an address nor an object; ignored");
    }
  }

  const Json s = Section(root, "remote_config");
  SimRemoteConfigSettings& rc = file.remoteConfig;
  std::string result = "success";
  Take(s, "result", result, "remote_config");
  if (auto r = SimFetchResultFromName(result)) {
    rc.result = *r;
  } else {
    LogWarning("services.json: remote_config.result " + result + " is unknown; success");
  }
  Take(s, "latency", rc.latencySeconds, "remote_config");
  Take(s, "throttle_seconds", rc.throttleSeconds, "remote_config");
  std::map<std::string, std::string> values;
  Take(s, "values", values, "remote_config");
  rc.values.insert(values.begin(), values.end());
  rc.latencySeconds = std::clamp(rc.latencySeconds, 0.0, kMaxSimLatencySeconds);
  rc.throttleSeconds = std::clamp(rc.throttleSeconds, 0.0, kMaxSimThrottleSeconds);

  const Json a = Section(root, "analytics");
  Take(a, "available", file.analyticsAvailable, "analytics");
  Take(a, "status", file.analyticsStatus, "analytics");
  Take(a, "delay", file.analyticsDelaySeconds, "analytics");
  if (file.analyticsDelaySeconds) {
    file.analyticsDelaySeconds = std::clamp(*file.analyticsDelaySeconds, 0.0, kMaxSimLatencySeconds);
  }
  Take(Section(root, "app_events"), "initializes", file.appEventsInitialize, "app_events");
  Take(Section(root, "game_services"), "throw", file.gameServicesThrow, "game_services");
  Take(Section(root, "attribution"), "public_key", file.attributionPublicKey, "attribution");
  Take(Section(root, "notifications"), "delay_seconds", file.reminderDelaySeconds, "notifications");
  const Json review = Section(root, "review");
  for (const auto& [key, value] : review.items()) {
    if (value.is_string()) {
      file.review[key] = value.get<std::string>();
    } else {
      LogWarning("services.json: review." + key + " is not a text; ignored");
    }
  }
  if (file.reminderDelaySeconds) file.reminderDelaySeconds = std::clamp(*file.reminderDelaySeconds, 0.0, 24.0 * 3600);
  ReadAds(Section(root, "ads"), file.ads, file.simAds);
  ApplySimStoreSettings(file.store, Section(root, "store"));
  return file;
}

std::optional<std::pair<std::string, std::string>> SplitAnalyticsUrl(std::string_view entry) {
  const size_t eq = entry.find('=');
  const size_t scheme = entry.find("://");
  // An address alone (its query may hold '='): the analytics service's.
  if (eq == std::string_view::npos || (scheme != std::string_view::npos && scheme < eq)) {
    return std::make_pair(std::string("analytics"), std::string(entry));
  }
  const std::string_view service = entry.substr(0, eq);
  for (const char* n : kAnalyticsServiceNames) {
    if (service == n) return std::make_pair(std::string(service), std::string(entry.substr(eq + 1)));
  }
  return std::nullopt;
}

// A settings file of a few lines: far past that it is not one a person wrote.
constexpr size_t kMaxServicesFileBytes = 1u << 20;

void InstallServices(const ServiceOptions& options) {
  // A larger one, a FIFO or a device is refused, not waited on.
  const std::string servicesPath = PersistentDataPath() + "/services.json";
  std::string why;
  std::optional<std::string> text;
  if (EntryExists(servicesPath)) {
    text = ReadWholeFile(servicesPath, kMaxServicesFileBytes, &why);
    if (!text) LogWarning("services.json not read (" + why + "); the default services are used");
  }
  ServicesFile file;
  if (text) file = ReadServicesFile(*text);

  const std::string remoteUrl =
      CheckedUrl(options.remoteConfigUrl.empty() ? file.remoteConfigUrl : options.remoteConfigUrl, "remote config");
  // The command line's addresses over the file's, service by service.
  std::map<std::string, std::string> analyticsUrls = file.analyticsUrls;
  for (const std::string& entry : options.analyticsUrls) {
    if (auto split = SplitAnalyticsUrl(entry)) {
      analyticsUrls[split->first] = split->second;
    } else {
      LogWarning("--analytics-url " + entry + ": not [SERVICE=]URL with a known service; ignored");
    }
  }
  for (auto& [service, url] : analyticsUrls) url = CheckedUrl(url, service + " analytics");
  auto urlOf = [&analyticsUrls](const char* service) {
    auto it = analyticsUrls.find(service);
    return it == analyticsUrls.end() ? std::string() : it->second;
  };
  // One queue per service, beside the analytics service's own.
  auto backendFor = [&urlOf](const char* service) {
    AnalyticsBackendOptions o;
    o.url = urlOf(service);
    if (std::string_view(service) != "analytics") o.queueFile = PersistentDataPath() + "/" + service + "_queue.jsonl";
    return o;
  };
  const std::string analyticsUrl = urlOf("analytics");

  if (!remoteUrl.empty()) {
    SetRemoteConfigService(MakeHttpRemoteConfig(remoteUrl));
  } else {
    SetRemoteConfigService(std::make_unique<SimRemoteConfig>(std::move(file.remoteConfig)));
  }

  auto sim = std::make_unique<RecordingAnalytics>();
  if (file.analyticsAvailable) sim->available = *file.analyticsAvailable;
  if (file.analyticsStatus) sim->failureStatus = *file.analyticsStatus;
  if (file.analyticsDelaySeconds) sim->readinessDelaySeconds = *file.analyticsDelaySeconds;
  if (!analyticsUrl.empty()) {
    AnalyticsBackendOptions backend;
    backend.url = analyticsUrl;
    SetAnalyticsService(std::make_unique<AnalyticsBackend>(std::move(sim), std::move(backend)));
    Log("Analytics: the analytics events also go to " + analyticsUrl);
  } else {
    SetAnalyticsService(std::move(sim));
  }

  auto appEvents = std::make_unique<SimAppEvents>();
  if (file.appEventsInitialize) appEvents->initializes = *file.appEventsInitialize;
  if (!urlOf("app_events").empty()) {
    SetAppEventsService(std::make_unique<AppEventsBackend>(std::move(appEvents), backendFor("app_events")));
  } else {
    SetAppEventsService(std::move(appEvents));
  }

  auto core = std::make_unique<SimGameServicesCore>();
  if (file.gameServicesThrow) core->throwMessage = *file.gameServicesThrow;
  SetGameServicesCore(std::move(core));

  std::unique_ptr<AttributionService> attribution = std::make_unique<SimAttribution>();
  if (!urlOf("attribution").empty()) {
    attribution = std::make_unique<AttributionBackend>(std::move(attribution), backendFor("attribution"));
  }
  SetAttributionService(std::move(attribution));
  SetAttributionPublicKey(file.attributionPublicKey);
  SetReminderDelayOverride(file.reminderDelaySeconds);
  auto review = std::make_unique<SimReviewService>();
  for (const auto& [key, value] : file.review) {
    std::string error;
    if (!ApplySimReviewSetting(*review, key, value, &error)) LogWarning("services.json: review." + error + "; ignored");
  }
  for (const std::string& kv : options.simReview) {
    const size_t eq = kv.find('=');
    std::string error;
    if (eq == std::string::npos || !ApplySimReviewSetting(*review, kv.substr(0, eq), kv.substr(eq + 1), &error)) {
      LogWarning("--sim-review " + kv + ": " + (error.empty() ? "not KEY=VALUE" : error) + "; ignored");
    }
  }
  SetReviewService(std::move(review));
  std::unique_ptr<ProgressionAnalyticsService> progression = std::make_unique<RecordingProgressionAnalytics>();
  if (!urlOf("progression").empty()) {
    progression = std::make_unique<ProgressionBackend>(std::move(progression), backendFor("progression"));
  }
  SetProgressionAnalyticsService(std::move(progression));
  InstallAds(std::move(file.ads), std::move(file.simAds), options);

  SimStoreSettings store = std::move(file.store);
  // The command line's flag and entries over the file's.
  if (options.confirmPurchases) store.confirm = true;
  for (const std::string& kv : options.simStore) {
    const size_t eq = kv.find('=');
    std::string error;
    if (eq == std::string::npos || !ApplySimStoreSetting(store, kv.substr(0, eq), kv.substr(eq + 1), &error)) {
      LogWarning("--sim-store " + kv + ": " + (error.empty() ? "not KEY=VALUE" : error) + "; ignored");
    }
  }
  SetPurchaseService(std::make_unique<SimPurchases>(std::move(store)));
  SetNotificationService(std::make_unique<SimNotificationService>());
  SetBrowserOpener(RecordingBrowser());
}

}  // namespace content
