#pragma once
// The analytics services, as the game uses them: the analytics service (events with
// parameters, a readiness check) and the progression analytics service (design and
// progression events). The app installs the real services; until then a recorder
// (platform/sim) stands in.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, int64_t, double> value;
};

class AnalyticsService {
 public:
  // Predefined event and parameter names of the analytics service.
  static constexpr const char* kEventLevelStart = "level_start";
  static constexpr const char* kEventLevelEnd = "level_end";
  static constexpr const char* kEventTutorialBegin = "tutorial_begin";
  static constexpr const char* kEventTutorialComplete = "tutorial_complete";
  static constexpr const char* kEventPurchase = "purchase";
  static constexpr const char* kParameterLevel = "level";

  virtual ~AnalyticsService() = default;
  // Asks whether the service is available; `answer` may run on another thread, with true for
  // available, else false and the status.
  virtual void CheckReadiness(std::function<void(bool available, std::string status)> answer) = 0;
  virtual void SetDebugLogLevel(bool debug) = 0;
  virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

enum class ProgressionStatus { Start, Complete };

class ProgressionAnalyticsService {
 public:
  virtual ~ProgressionAnalyticsService() = default;
  virtual void DesignEvent(std::string_view text, std::optional<float> value) = 0;
  virtual void ProgressionEvent(ProgressionStatus status, std::string_view text) = 0;
};

AnalyticsService& Analytics();
ProgressionAnalyticsService& ProgressionAnalytics();
// Install services (nullptr: fresh recorders); return the previous ones.
std::unique_ptr<AnalyticsService> SetAnalyticsService(std::unique_ptr<AnalyticsService> service);
std::unique_ptr<ProgressionAnalyticsService> SetProgressionAnalyticsService(
    std::unique_ptr<ProgressionAnalyticsService> service);

}  // namespace platform
