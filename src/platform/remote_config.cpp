#include "platform/remote_config.h"

#if defined(TUBESORT_WEB)
#include <time.h>
#else
#include <curl/curl.h>
#endif

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <map>
#include <mutex>

#include "platform/data_folder.h"
#include "platform/http.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/main_loop.h"
#include "platform/unavailable.h"

namespace platform {
namespace {

// Guards only the installed pointer, not the use of the service after RemoteConfig() has returned
// it.
std::mutex g_installMutex;

// No service installed: every fetch fails (answered on the main loop), nothing is active.
class UnavailableRemoteConfig : public RemoteConfigService {
 public:
  void FetchAsync(double /*cacheExpirationSeconds*/, std::function<void(FetchTaskOutcome)> done) override {
    notice_.Say();
    if (done) PostToMainLoop([done] { done(FetchTaskOutcome::Faulted); });
  }
  RemoteConfigInfo Info() const override {
    RemoteConfigInfo info;
    info.lastFetchStatus = LastFetchStatus::Failure;
    info.lastFetchFailureReason = FetchFailureReason::Error;
    return info;
  }
  bool Activate() override { return false; }
  std::string GetValue(std::string_view /*key*/) const override { return {}; }

 private:
  UnavailableNotice notice_{"Remote config: no service installed; the tuning keeps its defaults"};
};

std::unique_ptr<RemoteConfigService>& Installed() {
  static std::unique_ptr<RemoteConfigService> service = std::make_unique<UnavailableRemoteConfig>();
  return service;
}

using Values = std::map<std::string, std::string, std::less<>>;

// A JSON object whose members are all texts; nullopt with the reason otherwise.
std::optional<Values> ValuesOf(const Json& j, std::string* error) {
  if (!j.is_object()) {
    *error = "not a JSON object";
    return std::nullopt;
  }
  Values values;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it.value().is_string()) {
      *error = "the value of " + it.key() + " is not a text";
      return std::nullopt;
    }
    values.emplace(it.key(), it.value().get<std::string>());
  }
  return values;
}

std::optional<Values> ReadValues(std::string_view text, std::string* error) {
  std::optional<Json> j = ParseJson(text, error);
  if (!j) return std::nullopt;
  return ValuesOf(*j, error);
}

constexpr int64_t kDefaultThrottleMs = 60'000;

// Retry-After: delta seconds or an HTTP date.
int64_t ThrottleEnd(const HttpResponse& response, int64_t nowMs) {
  const std::optional<std::string> header = response.Header("Retry-After");
  if (!header) return nowMs + kDefaultThrottleMs;
  int64_t seconds = 0;
  const char* end = header->data() + header->size();
  auto [ptr, ec] = std::from_chars(header->data(), end, seconds);
  if (ec == std::errc() && ptr == end && seconds >= 0 && seconds <= 7 * 24 * 3600) return nowMs + seconds * 1000;
#if defined(TUBESORT_WEB)
  std::tm tm{};  // the web build has no libcurl: an HTTP date in its one current form
  const char* parsed = strptime(header->c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm);
  const time_t at = parsed != nullptr && *parsed == '\0' ? timegm(&tm) : 0;
#else
  const time_t at = curl_getdate(header->c_str(), nullptr);
#endif
  if (at > 0) return static_cast<int64_t>(at) * 1000;
  return nowMs + kDefaultThrottleMs;
}

class HttpRemoteConfig : public RemoteConfigService {
 public:
  HttpRemoteConfig(std::string url, std::string cacheFile) : url_(std::move(url)), cacheFile_(std::move(cacheFile)) {}
  ~HttpRemoteConfig() override {
    // The answers in flight refer to this service.
    std::unique_lock<std::mutex> lock(mutex_);
    // Don't destroy the service from inside a `done` callback: the count drops only after `done`
    // returns, so this wait would never end.
    idle_.wait(lock, [this] { return inFlight_ == 0; });
  }

  void FetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskOutcome)> done) override {
    const int64_t now = UnixTimeMs();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (now < info_.throttledEndTimeMs) {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Throttled;
        AnswerLater(std::move(done), FetchTaskOutcome::Faulted);
        return;
      }
      if (cacheExpirationSeconds > 0 && fetched_ && now - info_.fetchTimeMs < cacheExpirationSeconds * 1000) {
        info_.lastFetchStatus = LastFetchStatus::Success;
        AnswerLater(std::move(done), FetchTaskOutcome::Completed);
        return;
      }
      info_.lastFetchStatus = LastFetchStatus::Pending;
      ++inFlight_;
    }
    HttpRequest request;
    request.url = url_;
    request.maxBodyBytes = 256 * 1024;
    request.timeoutSeconds = 10;
    request.headers.emplace_back("Accept", "application/json");
    HttpSendOnWorker(std::move(request),
                     [this, done = std::move(done), pending = std::make_shared<PendingAnswer>()](HttpResponse response) {
                       const FetchTaskOutcome outcome = Take(response);
                       if (done) done(outcome);
                       pending->Release();
                       std::lock_guard<std::mutex> lock(mutex_);
                       if (--inFlight_ == 0) idle_.notify_all();
                     });
  }

  RemoteConfigInfo Info() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return info_;
  }

  bool Activate() override {
    std::lock_guard<std::mutex> lock(mutex_);
    LoadCache();
    if (!fetched_) return false;
    active_ = std::move(*fetched_);
    fetched_.reset();
    WriteFileAtomicNow(CachePath(), RemoteConfigCacheText({info_.fetchTimeMs, active_}));
    return true;
  }

  std::string GetValue(std::string_view key) const override {
    std::lock_guard<std::mutex> lock(mutex_);
    // The file is read at the first need rather than at construction, which is why a const method
    // can change active_.
    LoadCache();
    auto it = active_.find(key);
    return it != active_.end() ? it->second : std::string();
  }

 private:
  std::string CachePath() const { return cacheFile_.empty() ? PersistentDataPath() + "/RemoteConfig.json" : cacheFile_; }

  // The values activated in an earlier run; read strictly, once.
  void LoadCache() const {
    if (cacheLoaded_) return;
    cacheLoaded_ = true;
    const std::string path = CachePath();
    if (!EntryExists(path)) return;
    // What the game writes here is one fetch's values (a response of at most 1 MiB).
    std::string error = "not read";
    std::optional<std::string> text = ReadWholeFile(path, 4u << 20, &error);
    std::optional<RemoteConfigCache> cache = text ? ReadRemoteConfigCache(*text, &error) : std::nullopt;
    if (!cache) {
      LogWarning("Remote config cache " + path + " is unreadable (" + error + "); ignored");
      return;
    }
    active_ = std::move(cache->values);
    if (info_.fetchTimeMs == 0) info_.fetchTimeMs = cache->fetchTimeMs;
  }

  // Answers without the network, still on the worker thread (an empty address fails at once).
  void AnswerLater(std::function<void(FetchTaskOutcome)> done, FetchTaskOutcome outcome) {
    ++inFlight_;
    HttpSendOnWorker(HttpRequest{},
                     [this, done = std::move(done), outcome, pending = std::make_shared<PendingAnswer>()](HttpResponse) {
                       if (done) done(outcome);
                       pending->Release();
                       std::lock_guard<std::mutex> lock(mutex_);
                       if (--inFlight_ == 0) idle_.notify_all();
                     });
  }

  FetchTaskOutcome Take(const HttpResponse& response) {
    const int64_t now = UnixTimeMs();
    std::lock_guard<std::mutex> lock(mutex_);
    // Failure is the starting point, so each early return only has to set its reason. A failed
    // fetch leaves fetched_ alone, and values from an earlier success can still be activated.
    info_.lastFetchStatus = LastFetchStatus::Failure;
    if (!response.ok()) {
      Log("Remote config: " + response.errorText);
      info_.lastFetchFailureReason = FetchFailureReason::Error;
      return FetchTaskOutcome::Faulted;
    }
    if (response.status == 429) {
      info_.lastFetchFailureReason = FetchFailureReason::Throttled;
      info_.throttledEndTimeMs = ThrottleEnd(response, now);
      return FetchTaskOutcome::Faulted;
    }
    if (response.status != 200) {
      Log("Remote config: status " + std::to_string(response.status));
      info_.lastFetchFailureReason = FetchFailureReason::Error;
      return FetchTaskOutcome::Faulted;
    }
    std::string error;
    std::optional<Values> values = ReadValues(response.body, &error);
    if (!values) {
      Log("Remote config: the document is invalid (" + error + ")");
      info_.lastFetchFailureReason = FetchFailureReason::Invalid;
      return FetchTaskOutcome::Faulted;
    }
    // Replaces values that were fetched earlier but never activated; the two sets are not merged.
    fetched_ = std::move(*values);
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.lastFetchFailureReason = FetchFailureReason::Unknown;
    info_.fetchTimeMs = now;
    return FetchTaskOutcome::Completed;
  }

  const std::string url_;
  const std::string cacheFile_;
  mutable std::mutex mutex_;
  // These three are mutable because GetValue is const and may load the cache.
  mutable RemoteConfigInfo info_;
  mutable Values active_;
  mutable bool cacheLoaded_ = false;
  int inFlight_ = 0;
  std::condition_variable idle_;
  std::optional<Values> fetched_;
};

}  // namespace

// The lock ends with this call. Whoever replaces the service must keep the returned old one alive
// until no thread uses such a reference.
RemoteConfigService& RemoteConfig() {
  std::lock_guard<std::mutex> lock(g_installMutex);
  return *Installed();
}

std::unique_ptr<RemoteConfigService> SetRemoteConfigService(std::unique_ptr<RemoteConfigService> service) {
  if (!service) service = std::make_unique<UnavailableRemoteConfig>();
  std::lock_guard<std::mutex> lock(g_installMutex);
  std::swap(service, Installed());
  return service;
}

std::unique_ptr<RemoteConfigService> MakeHttpRemoteConfig(std::string url, std::string cacheFile) {
  return std::make_unique<HttpRemoteConfig>(std::move(url), std::move(cacheFile));
}

// The reader accepts exactly these two members, so one added here must be added there too or the
// file will be rejected.
std::string RemoteConfigCacheText(const RemoteConfigCache& cache) {
  Json values = Json::object();
  for (const auto& [k, v] : cache.values) values[k] = v;
  Json doc = Json::object();
  doc["fetchTimeMs"] = cache.fetchTimeMs;
  doc["values"] = std::move(values);
  return DumpJson(doc);
}

std::optional<RemoteConfigCache> ReadRemoteConfigCache(std::string_view text, std::string* error) {
  std::string why;
  auto fail = [&](std::string reason) -> std::optional<RemoteConfigCache> {
    if (error != nullptr) *error = std::move(reason);
    return std::nullopt;
  };
  std::optional<Json> j = ParseJson(text, &why);
  if (!j) return fail(why);
  if (!j->is_object() || j->size() != 2 || !j->contains("values") || !j->contains("fetchTimeMs")) {
    return fail("not a cache record");
  }
  const Json& time = (*j)["fetchTimeMs"];
  // An unsigned number past the int64 range would read as a time before 1970.
  if (!time.is_number_integer() || (time.is_number_unsigned() && time.get<uint64_t>() > INT64_MAX) || time.get<int64_t>() < 0) {
    return fail("fetchTimeMs is not a time");
  }
  RemoteConfigCache cache;
  cache.fetchTimeMs = time.get<int64_t>();
  std::optional<Values> values = ValuesOf((*j)["values"], &why);
  if (!values) return fail("values: " + why);
  cache.values = std::move(*values);
  return cache;
}

std::string FormatUtcTime(int64_t unixMs) {
  // Drops the milliseconds: 1714564800999 becomes 1714564800, printed as 2024-05-01 12:00:00 UTC.
  const time_t t = static_cast<time_t>(unixMs / 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
  return buf;
}

int64_t UnixTimeMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace platform
