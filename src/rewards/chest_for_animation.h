#pragma once
// The small chest of the HUD that flies out to receive a key collected on the board: the chest
// comes out, the key flies into it and lights the next key icon, the chest goes back.
#include <vector>

#include "platform/scene.h"

class Wallet;

class ChestForAnimation : public platform::Component {
 public:
  static constexpr float kChestOut = 0.7f;   // the chest's way out, and back
  static constexpr float kChestWait = 1.0f;  // out, before going back
  static constexpr float kKeyFlight = 1.0f;

  std::vector<platform::GameObject*> keys;  // key icons on the chest
  float moveTo = 3;                         // local x the chest flies out to
  platform::GameObject* keyGameplay = nullptr;
  const Wallet* wallet = nullptr;  // the scene's wallet: the keys held (set when built)

  void StartAnimation();
  // A flight is under way (for the runner and tests).
  bool flying() const { return flying_; }

 private:
  platform::Vec3 home_;
  bool flying_ = false;
  bool homeKnown_ = false;
};
