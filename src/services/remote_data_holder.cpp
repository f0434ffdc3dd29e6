/*
 * Keeps one process-wide tuning holder, built with the defaults on first use.
 */
#include "services/remote_data_holder.h"

RemoteDataHolder& CurrentRemoteDataHolder() {
  static RemoteDataHolder holder;
  return holder;
}

std::shared_ptr<const RemoteData> CurrentRemoteData() { return CurrentRemoteDataHolder().Get(); }
