#include "ads/rewarded_slot.h"

#include <array>

namespace {

constexpr std::array<std::string_view, kRewardTypeCount> kNames = {
    "spin_wheel", "chest_keys", "gift_box", "gmes_shop", "gmes_gameplay", "undo", "hint", "skip", "add_tube"};

}  // namespace

std::string_view RewardTypeName(RewardType type) {
  const auto i = static_cast<size_t>(type);
  return i < kNames.size() ? kNames[i] : std::string_view("unknown");
}

std::optional<RewardType> RewardTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<RewardType>(i);
  }
  return std::nullopt;
}
