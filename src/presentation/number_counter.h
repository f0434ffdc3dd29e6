#pragma once
// The HUD gem counter: adding to it changes the gem balance at once and counts the shown
// number from the old balance to the new one, popping the gem icon at each step.
#include <cstdint>

#include "platform/scene.h"
#include "platform/tasks.h"
#include "platform/ui.h"

class Currency;
struct PlayerInfo;

class NumberCounter : public platform::Component {
 public:
  platform::GameObject* gem = nullptr;
  platform::Text* text = nullptr;
  PlayerInfo* profile = nullptr;  // whose gems it counts, handed over at scene build
  int CountFPS = 30;              // count steps per second
  float Duration = 1;             // seconds a count takes

  // The gem balance (0 without a profile).
  int Value() const;
  // Adds `amount` (may be negative) to the balance, clamped to 0 .. the gems' maximum, and
  // counts to the new balance.
  void Value(int amount);
  // Stops the running count; a shown counter counts from the number it shows to newValue.
  void UpdateText(int newValue);

  // Shows the balance unless a count is running.
  void Update() override;
  void OnDisable() override;

  // balance + amount, kept within 0 .. the gems' maximum (a large amount clamps, never wraps).
  static void AddToBalance(Currency& gems, int amount);
  // The step of a count from `from` to `to`: the change spread over Duration x CountFPS steps,
  // rounded away from zero (0 when there is nothing to count).
  static int CountStep(int from, int to, float duration, int countFps);
  bool IsCounting() const { return countTask_ != 0; }
  // The number the text shows (the last one written).
  int ShownValue() const { return shown_; }

 private:
  Currency* Gems() const;
  platform::Task Count(int from, int to);
  platform::Task Pop();
  void Show(int value);

  uint64_t countTask_ = 0;
  int shown_ = 0;
  bool hasShown_ = false;
};
