#include "solver/power_up_manager.h"

std::vector<MoveItem> PowerUpManager::GetPossibleMove() const { return {}; }
void PowerUpManager::CheckPossibleMoves() {}
