#pragma once
// The small chest of the HUD that flies out to receive a key collected on the board.
// NOTE: StartAnimation only removes the collected key for now; the flight of the chest and the
// key is still to be built.
#include <vector>

#include "platform/scene.h"

class ChestForAnimation : public platform::Component {
 public:
  std::vector<platform::GameObject*> keys;  // key icons on the chest
  float moveTo = 3;                         // local x the chest flies out to
  platform::GameObject* keyGameplay = nullptr;

  void StartAnimation();
};
