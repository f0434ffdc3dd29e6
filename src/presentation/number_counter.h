#pragma once
// The HUD gem counter: adding to it changes the gem balance and counts the shown number.
#include "platform/scene.h"
#include "platform/ui.h"

class NumberCounter : public platform::Component {
 public:
  platform::GameObject* gem = nullptr;
  platform::Text* text = nullptr;
  int CountFPS = 30;
  float Duration = 1;

  // The gem balance.
  int Value() const;
  // Adds `amount` (may be negative) to the balance, clamped, and counts to the new balance.
  void Value(int amount);
  void UpdateText(int newValue);
};
