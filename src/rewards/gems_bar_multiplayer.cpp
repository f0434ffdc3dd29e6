#include "rewards/gems_bar_multiplayer.h"

#include <string>

#include "rewards/level_complete_panel.h"

void GemsBarMultiplayer::AddCoin(int coin) {
  if (levelCompletePanel == nullptr) return;
  levelCompletePanel->AddCoin(coin);
  if (levelCompletePanel->adVideoCoinText != nullptr) {
    levelCompletePanel->adVideoCoinText->text = std::to_string(levelCompletePanel->SetCoin);
  }
}
