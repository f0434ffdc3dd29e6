#include "platform/sim/sim_analytics.h"

namespace platform {

void RecordingAnalytics::CheckReadiness(std::function<void(bool available, std::string status)> answer) {
  if (answer) answer(available, available ? "Available" : "Unavailable");
}

void RecordingAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
  std::lock_guard<std::mutex> lock(mutex_);
  RecordedEvent e;
  e.name = std::string(name);
  e.parameters = parameters;
  events_.push_back(std::move(e));
}

std::vector<RecordedEvent> RecordingAnalytics::Events() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

void RecordingAnalytics::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.clear();
}

void RecordingProgressionAnalytics::DesignEvent(std::string_view text, std::optional<float> value) {
  std::lock_guard<std::mutex> lock(mutex_);
  RecordedEvent e;
  e.kind = RecordedEvent::Kind::Design;
  e.name = std::string(text);
  e.value = value;
  events_.push_back(std::move(e));
}

void RecordingProgressionAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view text) {
  std::lock_guard<std::mutex> lock(mutex_);
  RecordedEvent e;
  e.kind = status == ProgressionStatus::Start ? RecordedEvent::Kind::ProgressionStart
                                              : RecordedEvent::Kind::ProgressionComplete;
  e.name = std::string(text);
  events_.push_back(std::move(e));
}

std::vector<RecordedEvent> RecordingProgressionAnalytics::Events() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

void RecordingProgressionAnalytics::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.clear();
}

}  // namespace platform
