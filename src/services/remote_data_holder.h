#pragma once
// The current tuning record, read at the moment of use.
//
// The remote-config fetcher publishes a new record from its worker thread; readers on the main
// loop take the record current at that moment. A record is never edited in place: it is
// replaced as a whole, and a reader keeps the one it took for as long as it holds it.
#include <memory>
#include <mutex>

#include "services/remote_data.h"

class RemoteDataHolder {
 public:
  RemoteDataHolder() : current_(std::make_shared<const RemoteData>()) {}
  explicit RemoteDataHolder(RemoteData initial) : current_(std::make_shared<const RemoteData>(std::move(initial))) {}
  RemoteDataHolder(const RemoteDataHolder&) = delete;
  RemoteDataHolder& operator=(const RemoteDataHolder&) = delete;

  // The current record (never null).
  std::shared_ptr<const RemoteData> Get() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return current_;
  }
  // Makes `record` the current one; callable from any thread.
  void Publish(RemoteData record) {
    auto next = std::make_shared<const RemoteData>(std::move(record));
    std::lock_guard<std::mutex> lock(mutex_);
    current_.swap(next);
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const RemoteData> current_;
};

// The holder of the process's current record, starting with every default: the `remoteData`
// of the remote-config fetcher (RemoteConfigSort publishes here), readable before it exists.
RemoteDataHolder& CurrentRemoteDataHolder();

// The current record (never null): CurrentRemoteDataHolder().Get().
std::shared_ptr<const RemoteData> CurrentRemoteData();
