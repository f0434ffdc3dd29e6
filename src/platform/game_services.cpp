/*
 * Keeps the installed game-services core in one function-local static, which starts as a recorder
 * on first use.
 */
#include "platform/game_services.h"

#include "platform/sim/sim_game_services.h"

namespace platform {
namespace {

std::unique_ptr<GameServicesCore>& Installed() {
  static std::unique_ptr<GameServicesCore> core = std::make_unique<SimGameServicesCore>();
  return core;
}

}  // namespace

GameServicesCore& GameServices() { return *Installed(); }

std::unique_ptr<GameServicesCore> SetGameServicesCore(std::unique_ptr<GameServicesCore> core) {
  if (!core) core = std::make_unique<SimGameServicesCore>();
  // After the swap `core` holds the previous instance, so returning it passes ownership to the
  // caller.
  std::swap(core, Installed());
  return core;
}

SimGameServicesCore* SimGameServices() { return dynamic_cast<SimGameServicesCore*>(&GameServices()); }

}  // namespace platform
