#pragma once
// Recording analytics services: available at once (unless told otherwise), every event kept.
#include <mutex>
#include <string>
#include <vector>

#include "platform/analytics.h"

namespace platform {

struct RecordedEvent {
  enum class Kind { Event, Design, ProgressionStart, ProgressionComplete };
  Kind kind = Kind::Event;
  std::string name;
  std::vector<AnalyticsParameter> parameters;
  std::optional<float> value;  // design events
};

class RecordingAnalytics : public AnalyticsService {
 public:
  bool available = true;
  void CheckReadiness(std::function<void(bool available, std::string status)> answer) override;
  void SetDebugLogLevel(bool debug) override { debug_ = debug; }
  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;

  std::vector<RecordedEvent> Events() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<RecordedEvent> events_;
  bool debug_ = false;
};

class RecordingProgressionAnalytics : public ProgressionAnalyticsService {
 public:
  void DesignEvent(std::string_view text, std::optional<float> value) override;
  void ProgressionEvent(ProgressionStatus status, std::string_view text) override;

  std::vector<RecordedEvent> Events() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<RecordedEvent> events_;
};

// The installed services when they are the recorders, else nullptr.
RecordingAnalytics* SimAnalytics();
RecordingProgressionAnalytics* SimProgressionAnalytics();

}  // namespace platform
