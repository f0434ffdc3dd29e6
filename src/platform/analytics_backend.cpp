#include "platform/analytics_backend.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "platform/data_folder.h"
#include "platform/http.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/remote_config.h"

namespace platform {
namespace {

// maxQueued events of at most a few hundred bytes each.
constexpr size_t kMaxQueueFileBytes = 16u << 20;

}  // namespace

Json ParametersJson(const AnalyticsParameters& parameters) {
  Json params = Json::object();
  for (const AnalyticsParameter& p : parameters) {
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  }
  return params;
}

std::vector<std::string> ReadAnalyticsQueue(std::string_view text, size_t* bad) {
  std::vector<std::string> events;
  size_t refused = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();  // a line cut short by a kill
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    std::optional<Json> j = ParseJson(line);
    if (j && j->is_object() && j->contains("id") && (*j)["id"].is_string() && j->contains("name") && (*j)["name"].is_string()) {
      // Compact again: a line is posted inside the batch, where a byte order mark or other
      // text the parser passes over by itself would spoil the whole body.
      events.push_back(DumpJson(*j));
    } else {
      ++refused;
    }
  }
  if (bad != nullptr) *bad = refused;
  return events;
}

std::string AnalyticsQueueText(const std::vector<std::string>& events) {
  std::string text;
  for (const std::string& e : events) text += e + "\n";
  return text;
}

std::string AnalyticsBatchBody(const std::vector<std::string>& events) {
  std::string body = "{\"events\":[";
  // The events are already JSON text and are joined as they are: two events a and b give
  // {"events":[a,b]}, none gives {"events":[]}.
  for (size_t i = 0; i < events.size(); ++i) body += (i > 0 ? "," : "") + events[i];
  body += "]}";
  return body;
}

struct AnalyticsUploader::Impl {
  AnalyticsBackendOptions options;
  std::string queuePath;
  std::string runId;
  // Restarts at 0 in every run; the run id in front keeps ids from different runs apart. Run id
  // 1000-7 gives 1000-7-0, then 1000-7-1.
  uint64_t nextSeq = 0;

  mutable std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::string> lines;  // the queue, as in the file
  size_t dropped = 0;
  bool stop = false;
  std::atomic<bool> abort{false};
  double backoff = 0;
#if defined(TUBESORT_WEB)
  // The page has no threads: a batch goes out through the page's fetch and its answer comes in
  // the frame's posted calls. A failed batch waits its back-off and goes again with the next
  // event, or at the next start.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  bool inFlight = false;
  int64_t retryAtMs = 0;
#else
  std::thread worker;
#endif

  explicit Impl(AnalyticsBackendOptions o) : options(std::move(o)) {
    queuePath = options.queueFile.empty() ? PersistentDataPath() + "/analytics_queue.jsonl" : options.queueFile;
    std::random_device rd;
    runId = std::to_string(UnixTimeMs()) + "-" + std::to_string(rd());
    backoff = options.firstBackoffSeconds;
    Load();
#if defined(TUBESORT_WEB)
    Pump();
#else
    worker = std::thread([this] { Run(); });
#endif
  }

  ~Impl() {
#if defined(TUBESORT_WEB)
    *alive = false;
#else
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    abort = true;
    wake.notify_all();
    worker.join();
#endif
  }

  // The events left by earlier runs; lines that are not events are dropped with a log line.
  void Load() {
    if (!EntryExists(queuePath)) return;
    // maxQueued events of a few hundred bytes each; a larger file is not one of ours.
    std::string why;
    std::optional<std::string> text = ReadWholeFile(queuePath, kMaxQueueFileBytes, &why);
    if (!text) {
      LogWarning("Analytics queue " + queuePath + " not read (" + why + "); moved aside");
      MoveAside(queuePath, ".bad");
      return;
    }
    size_t bad = 0;
    for (std::string& line : ReadAnalyticsQueue(*text, &bad)) lines.push_back(std::move(line));
    if (bad > 0) LogWarning("Analytics queue: " + std::to_string(bad) + " unreadable lines dropped");
    const bool trimmed = Trim();
    if (bad > 0 || trimmed) Rewrite();
    if (!lines.empty()) Log("Analytics queue: " + std::to_string(lines.size()) + " events to send");
  }

  // Drops the oldest events past the cap; true when any went.
  bool Trim() {
    if (lines.size() <= options.maxQueued) return false;
    const size_t n = lines.size() - options.maxQueued;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(n));
    const size_t before = dropped;
    dropped += n;
    // One line for the first drop, then one per hundred.
    if (before == 0 || before / 100 != dropped / 100) {
      LogWarning("Analytics queue full (" + std::to_string(options.maxQueued) + " events): " + std::to_string(dropped) +
                 " oldest events dropped");
    }
    return true;
  }

  void Rewrite() { WriteFileAtomicNow(queuePath, AnalyticsQueueText({lines.begin(), lines.end()})); }

  void Add(std::string_view name, Json params) {
    Json e = Json::object();
    {
      std::lock_guard<std::mutex> lock(mutex);
      e["id"] = runId + "-" + std::to_string(nextSeq++);
      e["time"] = UnixTimeMs();
      e["name"] = name;
      e["params"] = std::move(params);
      std::string line = DumpJson(e);
      lines.push_back(line);
      if (Trim()) {
        Rewrite();
      } else {
        AppendToFile(queuePath, line + "\n");
      }
    }
#if defined(TUBESORT_WEB)
    Pump();
#else
    wake.notify_one();
#endif
  }

  // The oldest events, at most a batch of them.
  std::vector<std::string> NextBatch() const {
    const size_t n = std::min(options.batchSize, lines.size());
    return {lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(n)};
  }

  HttpRequest BatchRequest(const std::vector<std::string>& batch) {
    HttpRequest request;
    request.method = "POST";
    request.url = options.url;
    request.body = AnalyticsBatchBody(batch);
    request.headers.emplace_back("Content-Type", "application/json");
    request.timeoutSeconds = 10;
    request.maxBodyBytes = 64 * 1024;
    request.abort = &abort;
    return request;
  }

  // True when the server took the batch: it leaves the queue, and the back-off starts again.
  bool Delivered(const HttpResponse& response, const std::vector<std::string>& batch) {
    if (!(response.ok() && response.status >= 200 && response.status < 300)) return false;
    std::lock_guard<std::mutex> lock(mutex);
    // The front may have been trimmed meanwhile: remove only what is still the batch.
    size_t sent = 0;
    while (sent < batch.size() && !lines.empty() && lines.front() == batch[sent]) {
      lines.pop_front();
      ++sent;
    }
    Rewrite();
    backoff = options.firstBackoffSeconds;
    return true;
  }

  void LogFailure(const HttpResponse& response) const {
    LogWarning("Analytics upload failed (" + (response.ok() ? "status " + std::to_string(response.status) : response.errorText) +
               "); retry in " + std::to_string(static_cast<int>(std::ceil(backoff))) + " s");
  }

#if defined(TUBESORT_WEB)
  void Pump() {
    if (inFlight || lines.empty() || UnixTimeMs() < retryAtMs) return;
    std::vector<std::string> batch = NextBatch();
    inFlight = true;
    HttpSend(BatchRequest(batch), [this, living = alive, batch](HttpResponse response) {
      if (!*living) return;
      inFlight = false;
      if (Delivered(response, batch)) {
        Pump();
        return;
      }
      LogFailure(response);
      retryAtMs = UnixTimeMs() + static_cast<int64_t>(backoff * 1000);
      backoff = std::min(backoff * 2, options.maxBackoffSeconds);
    });
  }
#else
  void Run() {
    for (;;) {
      std::vector<std::string> batch;
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return stop || !lines.empty(); });
        if (stop) return;
        batch = NextBatch();
      }
      const HttpResponse response = HttpFetch(BatchRequest(batch));
      if (Delivered(response, batch)) continue;
      if (abort) return;
      LogFailure(response);
      std::unique_lock<std::mutex> lock(mutex);
      wake.wait_for(lock, std::chrono::duration<double>(backoff), [this] { return stop; });
      if (stop) return;
      backoff = std::min(backoff * 2, options.maxBackoffSeconds);
    }
  }
#endif
};

AnalyticsUploader::AnalyticsUploader(AnalyticsBackendOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}
AnalyticsUploader::~AnalyticsUploader() = default;

void AnalyticsUploader::Add(std::string_view name, std::string_view paramsJson) {
  std::optional<Json> params = ParseJson(paramsJson);
  impl_->Add(name, params && params->is_object() ? std::move(*params) : Json::object());
}

size_t AnalyticsUploader::queued() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->lines.size();
}

size_t AnalyticsUploader::dropped() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->dropped;
}

AnalyticsBackend::AnalyticsBackend(std::unique_ptr<AnalyticsService> inner, AnalyticsBackendOptions options)
    : inner_(std::move(inner)), uploader_(std::move(options)) {}

// Defined here because Impl is incomplete in the header. Members go in reverse order, so the
// worker is joined before the inner service is destroyed.
AnalyticsBackend::~AnalyticsBackend() = default;

void AnalyticsBackend::CheckReadiness(std::function<void(bool available, std::string status)> answer) {
  inner_->CheckReadiness(std::move(answer));
}

void AnalyticsBackend::SetDebugLogLevel(bool debug) { inner_->SetDebugLogLevel(debug); }

void AnalyticsBackend::LogEvent(std::string_view name, const AnalyticsParameters& parameters) {
  uploader_.Add(name, DumpJson(ParametersJson(parameters)));
  inner_->LogEvent(name, parameters);
}

void AppEventsBackend::LogAppEvent(std::string_view name) {
  uploader_.Add("log_app_event", DumpJson(Json{{"name", name}}));
  inner_->LogAppEvent(name);
}

void AppEventsBackend::LogPurchase(float amount, std::string_view currency, const AnalyticsParameters& parameters) {
  Json params = ParametersJson(parameters);
  params["amount"] = amount;
  params["currency"] = currency;
  uploader_.Add("log_purchase", DumpJson(params));
  inner_->LogPurchase(amount, currency, parameters);
}

void AttributionBackend::ValidateAndSendInAppPurchase(const InAppPurchaseValidation& purchase) {
  Json additional = Json::object();
  for (const auto& [k, v] : purchase.additionalParameters) additional[k] = v;
  // The validation needs the signed purchase data: it goes to the attribution service only.
  const Json params = {{"publicKey", purchase.publicKey},       {"signature", purchase.signature},
                       {"purchaseData", purchase.purchaseData}, {"price", purchase.price},
                       {"currency", purchase.currency},         {"additionalParameters", additional}};
  uploader_.Add("validate_and_send_in_app_purchase", DumpJson(params));
  inner_->ValidateAndSendInAppPurchase(purchase);
}

void ProgressionBackend::DesignEvent(std::string_view text, std::optional<float> value) {
  Json params = {{"text", text}};
  if (value) params["value"] = *value;
  uploader_.Add("design_event", DumpJson(params));
  inner_->DesignEvent(text, value);
}

void ProgressionBackend::ProgressionEvent(ProgressionStatus status, std::string_view text) {
  uploader_.Add(status == ProgressionStatus::Start ? "progression_start" : "progression_complete",
                DumpJson(Json{{"text", text}}));
  inner_->ProgressionEvent(status, text);
}

}  // namespace platform
