#pragma once
// A real back end for the analytics service: every event is also sent to an address as JSON
// batches by HTTP POST.
//
// An event is appended to a queue file in the data folder before LogEvent returns, so nothing
// is lost when the game is offline or killed; a worker thread posts the oldest events as
//   {"events": [{"id": "...", "time": <Unix ms>, "name": "...", "params": {...}}, ...]}
// and removes them from the queue once the server answered 2xx. A failed post is retried with a
// doubling back-off. Past `maxQueued` events the oldest are dropped, with a log line. An event
// may arrive twice (a kill between the answer and the queue's rewrite): its id is unique.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics.h"

namespace platform {

struct AnalyticsBackendOptions {
  std::string url;
  std::string queueFile;  // default: "analytics_queue.jsonl" in the data folder
  size_t batchSize = 50;
  size_t maxQueued = 10000;
  double firstBackoffSeconds = 1;
  double maxBackoffSeconds = 60;
};

// The queue file: one event a line, as compact JSON. Reading keeps, oldest first and compacted,
// every line that is an object with a text "id" and "name"; the others are counted in `bad`.
std::vector<std::string> ReadAnalyticsQueue(std::string_view text, size_t* bad = nullptr);
std::string AnalyticsQueueText(const std::vector<std::string>& events);
// The body that posts `events` (queued lines): {"events": [...]}.
std::string AnalyticsBatchBody(const std::vector<std::string>& events);

class AnalyticsBackend : public AnalyticsService {
 public:
  // `inner` gets every call as well (readiness and log level are its answers).
  AnalyticsBackend(std::unique_ptr<AnalyticsService> inner, AnalyticsBackendOptions options);
  ~AnalyticsBackend() override;

  void CheckReadiness(std::function<void(bool available, std::string status)> answer) override;
  void SetDebugLogLevel(bool debug) override;
  void LogEvent(std::string_view name, const AnalyticsParameters& parameters) override;

  AnalyticsService& inner() { return *inner_; }
  size_t queued() const;
  size_t dropped() const;

 private:
  struct Impl;
  std::unique_ptr<AnalyticsService> inner_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
