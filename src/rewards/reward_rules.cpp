#include "rewards/reward_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/math.h"

namespace reward_rules {

std::array<int32_t, kChestCount> ChestPrizeGems(int32_t levelUpGems, int32_t maxCount) {
  const int64_t l = levelUpGems;
  const int64_t raw[kChestCount] = {l / 3, l, l / 3, l / 2, l * 10, l / 2, l / 3, l / 2, l / 3};
  std::array<int32_t, kChestCount> out{};
  for (int i = 0; i < kChestCount; ++i)
    out[static_cast<size_t>(i)] = static_cast<int32_t>(std::clamp<int64_t>(raw[i], 0, maxCount));
  return out;
}

Cooldown CooldownAt(std::optional<platform::DateTime> collected, platform::DateTime now, double availableHours) {
  Cooldown c;
  if (!collected) return c;
  c.running = true;
  const double elapsed = platform::SecondsBetween(*collected, now);
  c.elapsedHours = elapsed / 3600.0;
  c.over = c.elapsedHours >= availableHours;
  // A clock set back before the collection would show more than a whole cooldown: capped.
  const double whole = std::ceil(availableHours) * 3600.0;
  c.remainingSeconds = std::clamp(whole - elapsed, 0.0, std::max(0.0, whole));
  return c;
}

std::string TimeLeftText(double remainingSeconds) {
  // Whole seconds, rounded down as a clock would show them; a running cooldown is never shown
  // as over before it is.
  const int64_t total = remainingSeconds > 0 ? static_cast<int64_t>(std::floor(remainingSeconds)) : 0;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(total / 3600),
                static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
  return buf;
}

std::optional<platform::DateTime> ReadCollectedTime(std::string_view text, platform::DateOrder order) {
  if (auto iso = platform::ParseIsoTime(text)) return iso;
  return platform::ParseLocaleText(text, order);
}

// Rounding to the nearest step gives a segment half a step on either side of its centre, and the
// second modulo folds negative turns back into range. With 8 segments the step is 45: 350 degrees
// rounds to 8 and becomes 0, -50 rounds to -1 and becomes 7.
int SegmentAtPointer(float wheelEulerZ, int segmentCount) {
  if (segmentCount <= 0) return -1;
  const double step = 360.0 / segmentCount;
  const long long i = std::llround(static_cast<double>(wheelEulerZ) / step);
  return static_cast<int>(((i % segmentCount) + segmentCount) % segmentCount);
}

float StopTurnDegrees(float wheelEulerZ) { return -300.9f + platform::Quat::FromEulerZ(wheelEulerZ).z; }

float IdleTurnAngle(float fromEulerZ, double seconds) {
  const double a = std::fmod(static_cast<double>(fromEulerZ) - 359.9 * seconds, 360.0);
  return static_cast<float>(a < 0 ? a + 360.0 : a);
}

float SpinTurnFromRest(float restEulerZ, float idleEulerZ) {
  const double end = static_cast<double>(idleEulerZ) + StopTurnDegrees(idleEulerZ);
  double turn = std::fmod(end - static_cast<double>(restEulerZ), 360.0);  // (-360, 360)
  while (turn > -240) turn -= 360;
  return static_cast<float>(turn);
}

Layout ChooseLayout(int index, int regularCount, bool skinsLocked, bool backgroundsLocked) {
  if (index < 0 || index >= regularCount) return Layout::FirstRegular;
  if (skinsLocked && backgroundsLocked) return Layout::Regular;
  if (skinsLocked) return Layout::NoBackground;
  if (backgroundsLocked) return Layout::NoSkin;
  return Layout::BothNull;
}

int NextWheelIndex(int stored, int regularCount) {
  if (regularCount <= 0) return stored + 1;
  return ((stored + 1) % regularCount + regularCount) % regularCount;
}

}  // namespace reward_rules
