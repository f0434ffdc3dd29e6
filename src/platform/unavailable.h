#pragma once
// What a service does when the program installed none: it is unavailable. The first use says
// so in one log line; later uses are quiet.
#include <atomic>
#include <string>
#include <utility>

#include "platform/log.h"

namespace platform {

class UnavailableNotice {
 public:
  explicit UnavailableNotice(std::string line) : line_(std::move(line)) {}
  void Say() const {
    if (!said_.exchange(true)) LogWarning(line_);
  }

 private:
  std::string line_;
  mutable std::atomic<bool> said_{false};
};

}  // namespace platform
