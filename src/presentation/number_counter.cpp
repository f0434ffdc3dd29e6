/*
 * Keeps the gem balance and the number on screen apart: the balance changes at once, while a
 * coroutine walks the shown number towards it. countTask_ decides who writes the text: while it is
 * nonzero Count does, otherwise Update shows the balance each frame. Whatever ends a count must
 * therefore reset it to 0.
 */
#include "presentation/number_counter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/utility.h"
#include "economy/player_info.h"

Currency* NumberCounter::Gems() const { return profile != nullptr ? profile->GetGems() : nullptr; }

int NumberCounter::Value() const {
  const Currency* gems = Gems();
  return gems != nullptr ? gems->Count() : 0;
}

void NumberCounter::Value(int amount) {
  Currency* gems = Gems();
  if (gems == nullptr) return;
  // Read before the balance changes, since a first count needs it as its starting number.
  const int old = gems->Count();
  AddToBalance(*gems, amount);
  // A counter that has not drawn yet counts from the old balance.
  if (!hasShown_) {
    shown_ = old;
    hasShown_ = true;
  }
  UpdateText(gems->Count());
}

void NumberCounter::AddToBalance(Currency& gems, int amount) {
  // Summed in 64 bits so a large amount cannot overflow before the clamp. The upper bound is kept
  // at 0 or more because std::clamp needs ordered bounds.
  const int64_t sum = static_cast<int64_t>(gems.Count()) + amount;
  gems.SetCount(static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::max(0, gems.maxCount))));
}

void NumberCounter::UpdateText(int newValue) {
  if (countTask_ != 0) {
    StopCoroutine(countTask_);
    countTask_ = 0;
  }
  // No count starts on a hidden counter; Update shows the new balance once it is active again.
  if (!gameObject().activeInHierarchy()) return;
  const int from = hasShown_ ? shown_ : newValue;
  if (from == newValue) return;
  countTask_ = StartCoroutine(Count(from, newValue));
}

void NumberCounter::Update() {
  if (countTask_ == 0) Show(Value());
}

// From 0 to 100 in 1 s at 30 per second: 100 / 30 = 3.33, rounded up to 4, so the count takes 25
// steps. From 10 to 0 gives -0.33, rounded down to -1. A step of 0 would keep Count from ever
// reaching its target.
int NumberCounter::CountStep(int from, int to, float duration, int countFps) {
  if (from == to) return 0;
  const float steps = duration * static_cast<float>(countFps);
  const float change = static_cast<float>(to) - static_cast<float>(from);
  // No time to count in: one step does it.
  if (!(steps > 0.0f)) return to - from;
  const float step = change / steps;
  const int rounded = static_cast<int>(step > 0 ? std::ceil(step) : std::floor(step));
  return rounded != 0 ? rounded : (to > from ? 1 : -1);
}

// Without the reset Update would take the count as still running after the counter is shown again,
// and the text would stay frozen.
void NumberCounter::OnDisable() {
  // Deactivation ends the count task.
  countTask_ = 0;
}

platform::Task NumberCounter::Count(int from, int to) {
  if (from == to) co_return;
  const int step = CountStep(from, to, Duration, CountFPS);
  const double wait = CountFPS > 0 ? 1.0 / CountFPS : 0.0;
  int n = from;
  while (n != to) {
    // The last step is cut to land exactly on the target, which the loop's end test relies on: 96,
    // 100 and not 104 for a target of 102 would become 96, 100, 102.
    n = step > 0 ? std::min(n + step, to) : std::max(n + step, to);
    Show(n);
    StartCoroutine(Pop());
    co_await platform::WaitForSeconds{wait};
  }
  countTask_ = 0;
}

// At 30 steps per second the 0.1 s pop outlasts a step, so pops overlap. Each sets fixed sizes
// instead of multiplying, so the scale cannot build up.
platform::Task NumberCounter::Pop() {
  if (gem != nullptr) Utility::SetScale(*gem, {1.2f, 1.2f, 1.2f});
  if (text != nullptr) Utility::SetScale(*text, {1.2f, 1.2f, 1.2f});
  co_await platform::WaitForSeconds{0.1};
  if (gem != nullptr) Utility::SetScale(*gem, {1, 1, 1});
  if (text != nullptr) Utility::SetScale(*text, {1, 1, 1});
}

void NumberCounter::Show(int value) {
  shown_ = value;
  hasShown_ = true;
  if (text != nullptr) {
    std::string s = std::to_string(value);
    // Update comes here every frame, so the text is assigned only when it differs.
    if (text->text != s) text->text = std::move(s);
  }
}
