#pragma once
// The remote configuration service, as the game uses it: fetch (with a cache expiry), the
// information about the last fetch, activate the fetched values, read an active value as text.
//
// The fetch's end is answered on a worker thread, as the real services do; the other
// operations may be called from any thread. Two implementations: an HTTP one that fetches a JSON
// document of key -> text from an address (MakeHttpRemoteConfig) and keeps the last activated
// values in the data folder, and the simulator (platform/sim). With none installed every fetch
// fails and no value is active (said once in the log).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// How the fetch task ended.
enum class FetchTaskOutcome { Completed, Cancelled, Faulted };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Unknown, Invalid, Throttled, Error };

struct RemoteConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Unknown;
  int64_t fetchTimeMs = 0;         // the last successful fetch (Unix time, ms; 0: never)
  int64_t throttledEndTimeMs = 0;  // the end of the throttling period (Unix time, ms)
};

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;
  // `done` runs on a worker thread. A cache expiry of 0 always fetches afresh.
  virtual void FetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskOutcome)> done) = 0;
  virtual RemoteConfigInfo Info() const = 0;
  // Makes the fetched values the active ones; false when there was nothing new to activate.
  virtual bool Activate() = 0;
  // The active value of `key` ("" when absent).
  virtual std::string GetValue(std::string_view key) const = 0;
};

RemoteConfigService& RemoteConfig();
// Installs `service` (nullptr: none, unavailable); returns the previous one.
std::unique_ptr<RemoteConfigService> SetRemoteConfigService(std::unique_ptr<RemoteConfigService> service);

// The HTTP service: GET `url`; 200 with a JSON object of texts is a success, 429 throttles until
// Retry-After, 5xx / timeout / no connection is an error, any other document is invalid. The
// last activated values are kept in `cacheFile` (default: "RemoteConfig.json" in the data
// folder) and are the active values of the next run until a fetch is activated.
std::unique_ptr<RemoteConfigService> MakeHttpRemoteConfig(std::string url, std::string cacheFile = {});

// The HTTP service's kept copy: {"fetchTimeMs": <Unix ms>, "values": {"key": "text", ...}}.
struct RemoteConfigCache {
  int64_t fetchTimeMs = 0;
  std::map<std::string, std::string, std::less<>> values;
  bool operator==(const RemoteConfigCache&) const = default;
};
std::string RemoteConfigCacheText(const RemoteConfigCache& cache);
// Strict: exactly those two members, a time of 0 or later, every value a text; anything else is
// nullopt with the reason.
std::optional<RemoteConfigCache> ReadRemoteConfigCache(std::string_view text, std::string* error = nullptr);

// "2024-05-01 12:00:00 UTC".
std::string FormatUtcTime(int64_t unixMs);
// The wall clock, Unix time in ms.
int64_t UnixTimeMs();

}  // namespace platform
