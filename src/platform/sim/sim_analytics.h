#pragma once
// Simulated analytics services. Each appends every call it gets as one JSON line
// {"service": ..., "op": ..., "name": ..., "params": {...}} to "analytics.jsonl" in the data
// folder, so that a player, a test and a bug report see exactly what was sent. The analytics
// service answers its readiness check on a worker thread after a delay, as the real one does.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics.h"
#include "platform/json.h"

namespace platform {

// The services' names in "analytics.jsonl".
inline constexpr const char* kAnalyticsLogName = "analytics";
inline constexpr const char* kAppEventsLogName = "app_events";
inline constexpr const char* kAttributionLogName = "attribution";
inline constexpr const char* kProgressionLogName = "progression";

// The file in the data folder current at the call.
std::string AnalyticsLogPath();
void AppendAnalyticsRecord(std::string_view service, std::string_view op, std::string_view name, Json params);

struct RecordedEvent {
  enum class Kind { Event, Design, ProgressionStart, ProgressionComplete };
  Kind kind = Kind::Event;
  std::string name;
  AnalyticsParameters parameters;
  std::optional<float> value;  // design events
};

class RecordingAnalytics : public AnalyticsService {
 public:
  // The readiness answer: available, or the failure status, after the delay (real time).
  bool available = true;
  std::string failureStatus = "Unavailable";
  double readinessDelaySeconds = 0.02;

  ~RecordingAnalytics() override;
  void CheckReadiness(std::function<void(bool available, std::string status)> answer) override;
  void SetDebugLogLevel(bool debug) override;
  void LogEvent(std::string_view name, const AnalyticsParameters& parameters) override;

  std::vector<RecordedEvent> Events() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<RecordedEvent> events_;
  std::vector<std::thread> threads_;
  // Set when the service goes: a readiness answer still waiting is never given.
  bool stopping_ = false;
  std::condition_variable stop_;
};

class SimAppEvents : public AppEventsService {
 public:
  bool initializes = true;  // whether Initialize succeeds

  void Initialize() override;
  bool IsInitialized() const override { return initialized_.load(); }
  void LogAppEvent(std::string_view name) override;
  void LogPurchase(float amount, std::string_view currency, const AnalyticsParameters& parameters) override;

 private:
  std::atomic<bool> initialized_{false};
};

// Records each validation in memory; the log file gets it without the signature and the signed
// purchase data (the purchase token): those are the player's, not a log's.
class SimAttribution : public AttributionService {
 public:
  void ValidateAndSendInAppPurchase(const InAppPurchaseValidation& purchase) override;
  std::vector<InAppPurchaseValidation> Validations() const;

 private:
  mutable std::mutex mutex_;
  std::vector<InAppPurchaseValidation> validations_;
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

// The installed services when they are the simulators (or the back end over one), else nullptr.
RecordingAnalytics* SimAnalytics();
SimAppEvents* SimAppEventsService();
RecordingProgressionAnalytics* SimProgressionAnalytics();

}  // namespace platform
