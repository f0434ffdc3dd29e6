#pragma once
// A recording game-services core: every initialisation is kept with its options; it succeeds at
// once unless told to throw or to fail.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/game_services.h"

namespace platform {

class SimGameServicesCore : public GameServicesCore {
 public:
  std::string throwMessage;  // non-empty: InitializeAsync throws std::runtime_error with it
  std::string failMessage;   // non-empty: `done` gets it

  void InitializeAsync(const InitializationOptions& options, std::function<void(const std::string&)> done) override {
    initializations.push_back(options);
#if defined(__cpp_exceptions)
    if (!throwMessage.empty()) throw std::runtime_error(throwMessage);
#else
    if (!throwMessage.empty()) {  // no exceptions: the failure goes to `done` instead
      if (done) done(throwMessage);
      return;
    }
#endif
    if (done) done(failMessage);
  }
  std::vector<InitializationOptions> initializations;
};

// The installed core when it is the recorder, else nullptr.
inline SimGameServicesCore* SimGameServices() { return dynamic_cast<SimGameServicesCore*>(&GameServices()); }

}  // namespace platform
