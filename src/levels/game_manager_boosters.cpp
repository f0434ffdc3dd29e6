// The four booster handlers of the gameplay controller.
#include "levels/game_manager.h"

void GameManager::AddTube() {}
void GameManager::SkipLevel() {}
void GameManager::UndoMove() {}
void GameManager::Hint() {}
