#pragma once
// The small chest of the HUD that flies out to receive a key collected on the board.
#include <vector>

#include "platform/scene.h"

class ChestForAnimation : public platform::Component {
 public:
  std::vector<platform::GameObject*> keys;  // key icons on the chest
  float moveTo = 3;                         // local x the chest flies out to
  platform::GameObject* keyGameplay = nullptr;

  void StartAnimation();
};
