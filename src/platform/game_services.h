#pragma once
// The platform's game-services core, as the game uses it: initialised once, asynchronously,
// with an environment name. The program installs the core (a recorder, platform/sim, today);
// with none installed the initialisation fails.
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct InitializationOptions {
  std::string environmentName = "production";
};

class GameServicesCore {
 public:
  virtual ~GameServicesCore() = default;
  // Starts the initialisation. It may throw (a bad option, a core that cannot start); `done` runs
  // on the main loop with an empty text on success, else the failure's message.
  virtual void InitializeAsync(const InitializationOptions& options, std::function<void(const std::string& error)> done) = 0;
};

GameServicesCore& GameServices();
// Installs `core` (nullptr: none, unavailable); returns the previous one.
std::unique_ptr<GameServicesCore> SetGameServicesCore(std::unique_ptr<GameServicesCore> core);

}  // namespace platform
