// The boosters carried out on the board.
#include "solver/power_up_manager.h"

bool PowerUpManager::PerformUndo() { return false; }
bool PowerUpManager::PerformHint() { return false; }
void PowerUpManager::StopHintAnimation() {
  hintOrigin = nullptr;
  hintDestination = nullptr;
}
void PowerUpManager::AddContainerOnWatchAdPowerUp() {}
void PowerUpManager::SkipLevelPowerUp() {}
