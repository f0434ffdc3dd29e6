// Reward panels of the game scene.
#include <string>

#include "platform/scene.h"
#include "rewards/chest_for_animation.h"
#include "rewards/chest_panel.h"
#include "rewards/spin_panel.h"

std::string SpinPanel::GetSpinTimeLeft() { return {}; }

void ChestPanel::UpdateKeysUI() {}

void ChestForAnimation::StartAnimation() {
  if (keyGameplay != nullptr) platform::Destroy(keyGameplay);
  keyGameplay = nullptr;
}
