#pragma once
// The rules of the chest and the spin wheel, without a scene: the chest's nine prizes, the
// wheel's cooldown and its text, the segment under the pointer, the layout to use.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace reward_rules {

// Chest.
inline constexpr int kChestCount = 9;
// The gems of the nine chest prizes for level_up_gems L, in position order:
// L/3, L, L/3, L/2, L*10, L/2, L/3, L/2, L/3 (integer divisions; L*10 in 64 bits, clamped to the
// gems' maximum and at 0).
std::array<int32_t, kChestCount> ChestPrizeGems(int32_t levelUpGems, int32_t maxCount);

// Spin wheel cooldown.
struct Cooldown {
  bool running = false;  // a time is stored and readable
  bool over = false;     // it has run out: the free spin is due
  double elapsedHours = 0;
  double remainingSeconds = 0;  // never negative
};
// The cooldown for a spin collected at `collected` (none: no cooldown), `availableHours` long.
// The remaining time counts to availableHours rounded up to whole hours.
Cooldown CooldownAt(std::optional<platform::DateTime> collected, platform::DateTime now, double availableHours);
// "hh:mm:ss" of a remaining time: total hours (not the hours within a day), at least two digits
// each; a negative time shows as 00:00:00.
std::string TimeLeftText(double remainingSeconds);

// The stored "LastCollectedTime": ISO-8601 (written by this game), else the locale form of older
// files in the device's date order. None when unreadable.
std::optional<platform::DateTime> ReadCollectedTime(std::string_view text, platform::DateOrder order);

// The segment under a pointer at the top of a wheel turned by `wheelEulerZ` degrees (positive
// counter-clockwise), with `segmentCount` equal segments, segment 0 centred at the top at angle 0
// and the others following clockwise.
int SegmentAtPointer(float wheelEulerZ, int segmentCount);

// The stopping turn: (-300.9 + z) degrees, z the z component of the wheel's orientation
// quaternion.
float StopTurnDegrees(float wheelEulerZ);

// The idle turn as a clock: where a wheel turning -359.9 degrees a second from `fromEulerZ`
// would be after `seconds`, in [0, 360).
float IdleTurnAngle(float fromEulerZ, double seconds);

// The spin's turn for a wheel resting at `restEulerZ` when the idle turn is at `idleEulerZ`: it
// ends where a spin from the idle turn's angle ends (that angle plus StopTurnDegrees), in the
// negative sense, between 240 and 600 degrees.
float SpinTurnFromRest(float restEulerZ, float idleEulerZ);

// The layout of the wheel for a stored index.
enum class Layout { Regular, NoSkin, NoBackground, BothNull, FirstRegular };
Layout ChooseLayout(int index, int regularCount, bool skinsLocked, bool backgroundsLocked);
// The stored index after a spin.
int NextWheelIndex(int stored, int regularCount);

}  // namespace reward_rules
