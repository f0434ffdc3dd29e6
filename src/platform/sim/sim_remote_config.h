#pragma once
// A simulated remote configuration service: answers each fetch on a worker thread after a
// latency, with the outcome it is told to give.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/remote_config.h"

namespace platform {

enum class SimFetchResult { Pending, Success, Cancelled, Failed, Throttled, Invalid };
// "pending", "success", "cancelled", "failed", "throttled", "invalid".
std::optional<SimFetchResult> SimFetchResultFromName(std::string_view name);

struct SimRemoteConfigSettings {
  SimFetchResult result = SimFetchResult::Success;
  double latencySeconds = 0.05;
  double throttleSeconds = 3600;
  std::map<std::string, std::string, std::less<>> values;  // what a successful fetch brings
};

class SimRemoteConfig : public RemoteConfigService {
 public:
  explicit SimRemoteConfig(SimRemoteConfigSettings settings = {}) : settings_(std::move(settings)) {}
  ~SimRemoteConfig() override;

  void FetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskOutcome)> done) override;
  RemoteConfigInfo Info() const override;
  bool Activate() override;
  std::string GetValue(std::string_view key) const override;

  int fetchCount() const;

 private:
  SimRemoteConfigSettings settings_;
  mutable std::mutex mutex_;
  RemoteConfigInfo info_;
  std::optional<std::map<std::string, std::string, std::less<>>> fetched_;
  std::map<std::string, std::string, std::less<>> active_;
  int fetches_ = 0;
  std::vector<std::thread> threads_;
};

SimRemoteConfig* SimRemoteConfigService();

}  // namespace platform
