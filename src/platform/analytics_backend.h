#pragma once
// Real back ends for the analytics services (A, B, C and progression): every call is also sent
// to the service's own address as JSON batches by HTTP POST, each service with its own queue.
//
// An event is appended to a queue file in the data folder before LogEvent returns, so nothing
// is lost when the game is offline or killed; a worker thread posts the oldest events as
//   {"events": [{"id": "...", "time": <Unix ms>, "name": "...", "params": {...}}, ...]}
// and removes them from the queue once the server answered 2xx. A failed post is retried with a
// doubling back-off. Past `maxQueued` events the oldest are dropped, with a log line. An event
// may arrive twice (a kill between the answer and the queue's rewrite): its id is unique.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics.h"
#include "platform/json.h"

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

// The parameters as a JSON object of name: value.
Json ParametersJson(const AnalyticsParameters& parameters);

// The disk queue and the uploader of one service's events (the scheme above).
class AnalyticsUploader {
 public:
  explicit AnalyticsUploader(AnalyticsBackendOptions options);
  ~AnalyticsUploader();
  AnalyticsUploader(const AnalyticsUploader&) = delete;
  AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;
  // `paramsJson`: a JSON object's text.
  void Add(std::string_view name, std::string_view paramsJson);
  size_t queued() const;
  size_t dropped() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A service that hands every call to `inner` and to its own uploader.
template <class Service>
class UploadingService : public Service {
 public:
  UploadingService(std::unique_ptr<Service> inner, AnalyticsBackendOptions options)
      : inner_(std::move(inner)), uploader_(std::move(options)) {}
  const AnalyticsUploader& uploader() const { return uploader_; }

 protected:
  std::unique_ptr<Service> inner_;
  AnalyticsUploader uploader_;
};

// The services other than A: the call goes to `inner` and to the uploader, named by its
// operation ("log_app_event", "log_purchase", "validate_and_send_in_app_purchase",
// "design_event", "progression_start", "progression_complete"), the name and values in params.
class AppEventsBackend : public UploadingService<AppEventsService> {
 public:
  using UploadingService::UploadingService;
  void Initialize() override { inner_->Initialize(); }
  bool IsInitialized() const override { return inner_->IsInitialized(); }
  void LogAppEvent(std::string_view name) override;
  void LogPurchase(float amount, std::string_view currency, const AnalyticsParameters& parameters) override;
};

class AttributionBackend : public UploadingService<AttributionService> {
 public:
  using UploadingService::UploadingService;
  void ValidateAndSendInAppPurchase(const InAppPurchaseValidation& purchase) override;
};

class ProgressionBackend : public UploadingService<ProgressionAnalyticsService> {
 public:
  using UploadingService::UploadingService;
  void DesignEvent(std::string_view text, std::optional<float> value) override;
  void ProgressionEvent(ProgressionStatus status, std::string_view text) override;
};

class AnalyticsBackend : public AnalyticsService {
 public:
  // `inner` gets every call as well (readiness and log level are its answers).
  AnalyticsBackend(std::unique_ptr<AnalyticsService> inner, AnalyticsBackendOptions options);
  ~AnalyticsBackend() override;

  void CheckReadiness(std::function<void(bool available, std::string status)> answer) override;
  void SetDebugLogLevel(bool debug) override;
  void LogEvent(std::string_view name, const AnalyticsParameters& parameters) override;

  AnalyticsService& inner() { return *inner_; }
  size_t queued() const { return uploader_.queued(); }
  size_t dropped() const { return uploader_.dropped(); }

 private:
  std::unique_ptr<AnalyticsService> inner_;
  AnalyticsUploader uploader_;
};

}  // namespace platform
