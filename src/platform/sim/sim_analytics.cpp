#include "platform/sim/sim_analytics.h"

#include <sys/stat.h>

#include <chrono>
#include <optional>

#include "platform/analytics_backend.h"
#include "platform/data_folder.h"
#include "platform/main_loop.h"

namespace platform {
namespace {

// The services share one file, so they share one lock; without it lines written by two threads at
// once could mix.
std::mutex g_logMutex;

// The log file is cut to its newest half past this size.
constexpr size_t kMaxLogBytes = 1u << 20;

std::string Withheld(const std::string& secret) {
  return secret.empty() ? std::string() : "(" + std::to_string(secret.size()) + " bytes, not recorded)";
}

// Keeps the newest lines of the file, about half the cap, whole.
void TrimLog(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || static_cast<size_t>(st.st_size) <= kMaxLogBytes) return;
  std::optional<std::string> text = ReadWholeFile(path, 2 * kMaxLogBytes, nullptr);
  if (!text) return;
  const size_t from = text->find('\n', text->size() - kMaxLogBytes / 2);
  WriteFileAtomicNow(path, from == std::string::npos ? std::string() : text->substr(from + 1));
}

}  // namespace

std::string AnalyticsLogPath() { return PersistentDataPath() + "/analytics.jsonl"; }

void AppendAnalyticsRecord(std::string_view service, std::string_view op, std::string_view name, Json params) {
  Json line = Json::object();
  line["service"] = service;
  line["op"] = op;
  line["name"] = name;
  line["params"] = std::move(params);
  std::lock_guard<std::mutex> lock(g_logMutex);
  AppendToFile(AnalyticsLogPath(), DumpJson(line) + "\n");
  TrimLog(AnalyticsLogPath());
}

RecordingAnalytics::~RecordingAnalytics() {
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    threads.swap(threads_);
  }
  stop_.notify_all();
  for (std::thread& t : threads) t.join();
}

void RecordingAnalytics::CheckReadiness(std::function<void(bool available, std::string status)> answer) {
  AppendAnalyticsRecord(kAnalyticsLogName, "check_readiness", "", Json::object());
  const bool ok = available;
  const std::string status = ok ? "Available" : failureStatus;
  const double delay = readinessDelaySeconds;
  std::lock_guard<std::mutex> lock(mutex_);
  threads_.emplace_back([this, answer = std::move(answer), ok, status, delay, pending = PendingAnswer()]() mutable {
    {
      // The answer comes after the delay, or never once the service is going: it would call
      // into services that are gone, and exit would wait for the whole delay.
      std::unique_lock<std::mutex> waiting(mutex_);
      if (stop_.wait_for(waiting, std::chrono::duration<double>(delay), [this] { return stopping_; })) {
        pending.Release();
        return;
      }
    }
    if (answer) answer(ok, status);
    pending.Release();
  });
}

void RecordingAnalytics::SetDebugLogLevel(bool debug) {
  AppendAnalyticsRecord(kAnalyticsLogName, "set_log_level", debug ? "debug" : "default", Json::object());
}

void RecordingAnalytics::LogEvent(std::string_view name, const AnalyticsParameters& parameters) {
  AppendAnalyticsRecord(kAnalyticsLogName, "log_event", name, ParametersJson(parameters));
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

// Empties the memory record only; the lines in the file stay.
void RecordingAnalytics::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.clear();
}

// The call is logged even when it is set to fail; IsInitialized then stays as it was.
void SimAppEvents::Initialize() {
  AppendAnalyticsRecord(kAppEventsLogName, "initialize", "", Json::object());
  if (initializes) initialized_.store(true);
}

void SimAppEvents::LogAppEvent(std::string_view name) {
  AppendAnalyticsRecord(kAppEventsLogName, "log_app_event", name, Json::object());
}

void SimAppEvents::LogPurchase(float amount, std::string_view currency, const AnalyticsParameters& parameters) {
  Json params = ParametersJson(parameters);
  // Set after the caller's parameters, so a parameter that is itself named "amount" or "currency"
  // is overwritten.
  params["amount"] = amount;
  params["currency"] = currency;
  AppendAnalyticsRecord(kAppEventsLogName, "log_purchase", "purchase", std::move(params));
}

void SimAttribution::ValidateAndSendInAppPurchase(const InAppPurchaseValidation& purchase) {
  Json additional = Json::object();
  for (const auto& [k, v] : purchase.additionalParameters) additional[k] = v;
  Json params = Json::object();
  params["publicKey"] = purchase.publicKey;
  params["signature"] = Withheld(purchase.signature);
  params["purchaseData"] = Withheld(purchase.purchaseData);
  params["price"] = purchase.price;
  params["currency"] = purchase.currency;
  params["additionalParameters"] = std::move(additional);
  AppendAnalyticsRecord(kAttributionLogName, "validate_and_send_in_app_purchase", "purchase", std::move(params));
  std::lock_guard<std::mutex> lock(mutex_);
  if (validations_.size() >= 100) validations_.erase(validations_.begin());
  validations_.push_back(purchase);
}

std::vector<InAppPurchaseValidation> SimAttribution::Validations() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return validations_;
}

void RecordingProgressionAnalytics::DesignEvent(std::string_view text, std::optional<float> value) {
  Json params = Json::object();
  // With no value the key is left out, which keeps "no value" distinct from a value of 0.
  if (value) params["value"] = *value;
  AppendAnalyticsRecord(kProgressionLogName, "design_event", text, std::move(params));
  std::lock_guard<std::mutex> lock(mutex_);
  RecordedEvent e;
  e.kind = RecordedEvent::Kind::Design;
  e.name = std::string(text);
  e.value = value;
  events_.push_back(std::move(e));
}

void RecordingProgressionAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view text) {
  // Any status other than Start is recorded as complete.
  const bool start = status == ProgressionStatus::Start;
  AppendAnalyticsRecord(kProgressionLogName, start ? "progression_start" : "progression_complete", text, Json::object());
  std::lock_guard<std::mutex> lock(mutex_);
  RecordedEvent e;
  e.kind = start ? RecordedEvent::Kind::ProgressionStart : RecordedEvent::Kind::ProgressionComplete;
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

RecordingAnalytics* SimAnalytics() {
  AnalyticsService* service = &Analytics();
  if (auto* backend = dynamic_cast<AnalyticsBackend*>(service)) service = &backend->inner();
  return dynamic_cast<RecordingAnalytics*>(service);
}
SimAppEvents* SimAppEventsService() { return dynamic_cast<SimAppEvents*>(&AppEvents()); }
RecordingProgressionAnalytics* SimProgressionAnalytics() {
  return dynamic_cast<RecordingProgressionAnalytics*>(&ProgressionAnalytics());
}

}  // namespace platform
