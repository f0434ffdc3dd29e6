#include "services/remote_config_sort.h"

#include <atomic>

#include "platform/log.h"
#include "platform/remote_config.h"

struct RemoteConfigSort::Fetch {
  std::atomic<FetchedState> fetchedState{FetchedState::UNKNOWN};
  std::atomic<bool> failOverSet{false};
  std::atomic<bool> running{false};
};

namespace {

using platform::FetchFailureReason;
using platform::FetchTaskOutcome;
using platform::LastFetchStatus;

// Changes no tuning value: it only raises a flag that is not lowered again. The exchange makes the
// log line appear once, however many fetches fail.
void FailOver(RemoteConfigSort::Fetch& f) {
  // The current record stays: the initial one until a fetch succeeds.
  if (!f.failOverSet.exchange(true)) platform::Log("Fail-over: the tuning values stay as they are.");
}

void ReadRecord(const platform::RemoteConfigService& service, const std::string& key) {
  const std::string text = service.GetValue(key);
  platform::Log(text);
  if (text.empty()) {
    const RemoteData defaults;
    CurrentRemoteDataHolder().Publish(defaults);
    platform::Log("remoteData is null = " + remote_data_json::Write(defaults));
    return;
  }
  std::string error;
  std::optional<RemoteData> record = remote_data_json::Read(text, &error);
  if (!record) {
    platform::Log("remoteData could not be read (" + error + "); the current values stay.");
    return;
  }
  remote_data_json::KeepCurrentForOutOfRange(*record, *CurrentRemoteData());
  CurrentRemoteDataHolder().Publish(*record);
  platform::Log("remoteData = " + remote_data_json::Write(*record));
}

void FetchEnded(RemoteConfigSort::Fetch& f, platform::RemoteConfigService& service, const std::string& key,
                FetchTaskOutcome outcome) {
  if (outcome == FetchTaskOutcome::Cancelled) {
    platform::Log("Fetch canceled.");
    FailOver(f);
  } else if (outcome == FetchTaskOutcome::Faulted) {
    platform::Log("Fetch encountered an error.");
    FailOver(f);
  } else {
    platform::Log("Fetch completed successfully!");
  }
  const platform::RemoteConfigInfo info = service.Info();
  switch (info.lastFetchStatus) {
    case LastFetchStatus::Pending: platform::Log("Latest Fetch call still pending."); return;
    case LastFetchStatus::Success:
      service.Activate();
      platform::Log("Remote data loaded and ready (last fetch time " + platform::FormatUtcTime(info.fetchTimeMs) + ").");
      f.fetchedState.store(FetchedState::SUCCESS);
      platform::Log("Showing RemoteData");
      ReadRecord(service, key);
      return;
    case LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == FetchFailureReason::Throttled) {
        FailOver(f);
        platform::Log("Fetch throttled until " + platform::FormatUtcTime(info.throttledEndTimeMs));
      } else if (info.lastFetchFailureReason == FetchFailureReason::Error) {
        FailOver(f);
        platform::Log("Fetch failed for unknown reason");
      }
      f.fetchedState.store(FetchedState::FAILED);
      return;
  }
}

void StartFetch(const std::shared_ptr<RemoteConfigSort::Fetch>& f, const std::string& key) {
  // Test and set are one atomic step, so of two threads starting together only one goes on.
  if (f->running.exchange(true)) {
    platform::Log("RemoteConfig: a fetch is running; this start is ignored.");
    return;
  }
  platform::Log("RemoteConfig configured and ready!");
  platform::Log("Fetching data...");
  platform::RemoteConfigService* service = &platform::RemoteConfig();
  service->FetchAsync(0, [f, service, key](FetchTaskOutcome outcome) {
    FetchEnded(*f, *service, key, outcome);
    // Cleared last, so that a new fetch cannot start while this one is still publishing.
    f->running.store(false);
  });
}

}  // namespace

RemoteConfigSort::RemoteConfigSort() : fetch_(std::make_shared<Fetch>()) {}

void RemoteConfigSort::Awake() {
  if (Instance != nullptr && Instance != this) {
    platform::Destroy(&gameObject());
    return;
  }
  Instance = this;
  transform().SetParent(nullptr, true);
  platform::DontDestroyOnLoad(&gameObject());
  // The initial record: the values the service activated last (kept from an earlier run), if any.
  const std::string cached = platform::RemoteConfig().GetValue(fetchKey);
  if (cached.empty()) return;
  if (std::optional<RemoteData> record = remote_data_json::Read(cached)) {
    remote_data_json::KeepCurrentForOutOfRange(*record, *CurrentRemoteData());
    CurrentRemoteDataHolder().Publish(*record);
    platform::Log("remoteData (last activated) = " + remote_data_json::Write(*record));
  }
}

void RemoteConfigSort::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void RemoteConfigSort::InitializeRemoteConfig() { StartFetch(fetch_, fetchKey); }

std::function<void()> RemoteConfigSort::Starter() const {
  // Copies the pointer and the key, so a later change of fetchKey does not reach a starter already
  // handed out.
  return [f = fetch_, key = fetchKey] { StartFetch(f, key); };
}

FetchedState RemoteConfigSort::fetchedState() const { return fetch_->fetchedState.load(); }
bool RemoteConfigSort::isFailOverValuesSet() const { return fetch_->failOverSet.load(); }
