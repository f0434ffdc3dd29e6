#include "levels/power_up_manager.h"

#include "board/container.h"
#include "board/container_manager.h"
#include "levels/game_screen.h"
#include "platform/log.h"

std::vector<MoveItem> PowerUpManager::GetPossibleMove() const {
  std::vector<MoveItem> out;
  const ContainerManager* cm = scene_.cm;
  if (cm == nullptr) return out;
  for (Container* origin : cm->containers) {
    if (origin->IsEmpty() || origin->isSorted) continue;
    for (Container* destination : cm->containers) {
      if (destination == origin || destination->IsFull() || !destination->CanReceiveFrom(*origin)) continue;
      if (origin->IsContainsSameItems() && destination->IsEmpty()) continue;
      out.push_back(MoveItem{origin, destination});
    }
  }
  return out;
}

void PowerUpManager::CheckPossibleMoves() {
  if (!GetPossibleMove().empty()) return;
  if (scene_.play != nullptr && scene_.play->isTutorialOn) return;
  platform::Log("NO POSSIBLE MOVE");
  if (scene_.gameScreen != nullptr) panel_widgets::SetAttentionAnimation(scene_.gameScreen->powerUpGameplayBtns, true);
}
