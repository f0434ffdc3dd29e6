#include "platform/sim/sim_remote_config.h"

#include <chrono>

#include "platform/main_loop.h"

namespace platform {

std::optional<SimFetchResult> SimFetchResultFromName(std::string_view name) {
  if (name == "pending") return SimFetchResult::Pending;
  if (name == "success") return SimFetchResult::Success;
  if (name == "cancelled") return SimFetchResult::Cancelled;
  if (name == "failed") return SimFetchResult::Failed;
  if (name == "throttled") return SimFetchResult::Throttled;
  if (name == "invalid") return SimFetchResult::Invalid;
  return std::nullopt;
}

SimRemoteConfig::~SimRemoteConfig() {
  // The threads are joined outside the lock because each worker takes mutex_ to record its result;
  // joining with it held would deadlock. Destruction therefore waits out running latencies and
  // callbacks.
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    threads.swap(threads_);
  }
  for (std::thread& t : threads) t.join();
}

void SimRemoteConfig::FetchAsync(double /*cacheExpirationSeconds*/, std::function<void(FetchTaskOutcome)> done) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++fetches_;
  info_.lastFetchStatus = LastFetchStatus::Pending;
  threads_.emplace_back([this, done = std::move(done), pending = PendingAnswer()]() mutable {
    std::this_thread::sleep_for(std::chrono::duration<double>(settings_.latencySeconds));
    FetchTaskOutcome outcome = FetchTaskOutcome::Completed;
    {
      std::lock_guard<std::mutex> inner(mutex_);
      const int64_t now = UnixTimeMs();
      switch (settings_.result) {
        case SimFetchResult::Pending: break;
        case SimFetchResult::Success:
          info_.lastFetchStatus = LastFetchStatus::Success;
          info_.lastFetchFailureReason = FetchFailureReason::Unknown;
          info_.fetchTimeMs = now;
          fetched_ = settings_.values;
          break;
        case SimFetchResult::Cancelled:
          outcome = FetchTaskOutcome::Cancelled;
          info_.lastFetchStatus = LastFetchStatus::Failure;
          info_.lastFetchFailureReason = FetchFailureReason::Error;
          break;
        case SimFetchResult::Failed:
          outcome = FetchTaskOutcome::Faulted;
          info_.lastFetchStatus = LastFetchStatus::Failure;
          info_.lastFetchFailureReason = FetchFailureReason::Error;
          break;
        case SimFetchResult::Throttled:
          outcome = FetchTaskOutcome::Faulted;
          info_.lastFetchStatus = LastFetchStatus::Failure;
          info_.lastFetchFailureReason = FetchFailureReason::Throttled;
          info_.throttledEndTimeMs = now + static_cast<int64_t>(settings_.throttleSeconds * 1000);
          break;
        case SimFetchResult::Invalid:
          outcome = FetchTaskOutcome::Faulted;
          info_.lastFetchStatus = LastFetchStatus::Failure;
          info_.lastFetchFailureReason = FetchFailureReason::Invalid;
          break;
      }
    }
    if (done) done(outcome);
    pending.Release();
  });
}

RemoteConfigInfo SimRemoteConfig::Info() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return info_;
}

bool SimRemoteConfig::Activate() {
  // The staged set replaces the active one whole, so keys it lacks disappear. A second call
  // without a new successful fetch returns false, while a failed fetch leaves earlier staged
  // values ready to activate.
  std::lock_guard<std::mutex> lock(mutex_);
  if (!fetched_) return false;
  active_ = std::move(*fetched_);
  fetched_.reset();
  return true;
}

std::string SimRemoteConfig::GetValue(std::string_view key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = active_.find(key);
  return it != active_.end() ? it->second : std::string();
}

int SimRemoteConfig::fetchCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fetches_;
}

SimRemoteConfig* SimRemoteConfigService() { return dynamic_cast<SimRemoteConfig*>(&RemoteConfig()); }

}  // namespace platform
