#include "services/analytic_events_sort.h"

#include <string>

#include "platform/analytics.h"
#include "platform/log.h"

namespace {

std::vector<platform::AnalyticsParameter> LevelParameter(int level) {
  return {platform::AnalyticsParameter{platform::AnalyticsService::kParameterLevel, static_cast<int64_t>(level)}};
}

}  // namespace

void AnalyticEventsSort::Awake() {
  const bool duplicate = Instance != nullptr && Instance != this;
  if (duplicate) {
    platform::Destroy(&gameObject());
  } else {
    Instance = this;
    transform().SetParent(nullptr, true);
    platform::DontDestroyOnLoad(&gameObject());
  }
  std::shared_ptr<std::atomic<bool>> flag = _isAnalyticsInitialized;
  const bool debug = isDubg;
  platform::Analytics().CheckReadiness([flag, debug](bool available, const std::string& status) {
    if (!available) {
      platform::LogError("Analytics is not available: " + status);
      return;
    }
    flag->store(true);
    if (debug) platform::Analytics().SetDebugLogLevel(true);
  });
}

void AnalyticEventsSort::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AnalyticEventsSort::Log_level_start_Event(int level) {
  if (!IsAnalyticsInitialized()) return;
  platform::Analytics().LogEvent(platform::AnalyticsService::kEventLevelStart, LevelParameter(level));
}

void AnalyticEventsSort::Log_level_complete_Event(int level) {
  if (!IsAnalyticsInitialized()) return;
  platform::Analytics().LogEvent(platform::AnalyticsService::kEventLevelEnd, LevelParameter(level));
  if (level == 10 || level == 20 || level == 30 || level == 40 || level == 50) {
    platform::Analytics().LogEvent("level_" + std::to_string(level) + "_complete", {});
  }
}

void AnalyticEventsSort::Log_Custom_Level_Event(std::string_view custom, int level) {
  if (!IsAnalyticsInitialized()) return;
  platform::Analytics().LogEvent(custom, LevelParameter(level));
}

void AnalyticEventsSort::Log_Custom_Event(std::string_view powerup) {
  if (!IsAnalyticsInitialized()) return;
  platform::Analytics().LogEvent(powerup, {});
}
