#pragma once
// The remote-config fetcher: fetches the tuning values from the remote configuration service
// and makes them the current tuning record. One for the whole run.
//
// The fetch ends on a worker thread; its outcome is published atomically: the state is an
// atomic value and the record is swapped whole in the process's tuning holder, which every
// reader reads at the moment of use.
#include <functional>
#include <memory>
#include <string>

#include "platform/scene.h"
#include "services/remote_data.h"
#include "services/remote_data_holder.h"

enum class FetchedState { UNKNOWN = 0, SUCCESS = 1, FAILED = 2 };

class RemoteConfigSort : public platform::Component {
 public:
  static inline RemoteConfigSort* Instance = nullptr;

  std::string fetchKey = "sort_data";

  RemoteConfigSort();
  void Awake() override;
  void OnDestroy() override;

  // Starts a fetch, unless one is running (one fetch at a time).
  void InitializeRemoteConfig();
  // The same start, callable from any thread (the analytics readiness answer): it holds what
  // the fetch needs, not this component.
  std::function<void()> Starter() const;

  // The current tuning record (never null).
  std::shared_ptr<const RemoteData> remoteData() const { return CurrentRemoteData(); }
  FetchedState fetchedState() const;
  bool isFailOverValuesSet() const;

  struct Fetch;

 private:
  std::shared_ptr<Fetch> fetch_;
};
