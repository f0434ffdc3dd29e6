#include "solver/power_up_manager.h"

#include "board/container.h"
#include "board/container_manager.h"
#include "levels/game_manager.h"
#include "levels/ui_manager.h"
#include "platform/log.h"

std::vector<MoveItem> PowerUpManager::GetPossibleMove() const {
  std::vector<MoveItem> out;
  const ContainerManager* cm = ContainerManager::CM;
  if (cm == nullptr) return out;
  for (Container* origin : cm->containers) {
    if (origin->IsEmpty() || origin->isSorted) continue;
    const ColorCode top = origin->ColorAt(static_cast<int>(origin->items.size()) - 1);
    for (Container* destination : cm->containers) {
      if (destination == origin || destination->IsFull()) continue;
      if (!destination->IsEmpty() && destination->ColorAt(static_cast<int>(destination->items.size()) - 1) != top) {
        continue;
      }
      if (origin->IsContainsSameItems() && destination->IsEmpty()) continue;
      out.push_back(MoveItem{origin, destination});
    }
  }
  return out;
}

void PowerUpManager::CheckPossibleMoves() {
  if (!GetPossibleMove().empty()) return;
  if (GameManager::GM != nullptr && GameManager::GM->isTutorialOn) return;
  platform::Log("NO POSSIBLE MOVE");
  if (UiManager* ui = UiManager::instance) UiManager::SetAttentionAnimation(ui->powerUpGameplayBtns, true);
}
