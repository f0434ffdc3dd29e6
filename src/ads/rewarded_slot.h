#pragma once
// What the ad manager knows of a rewarded-video button: the purposes of a video (RewardType),
// what a video pays (RewardGoods), and the slot a button registers with the manager to be
// enabled while a video is loaded and paid when it ends (RewardedSlot). The buttons themselves
// (reward_button.h) implement it; the manager never includes them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The purposes of a rewarded video; the names are also sent to analytics (spelled so).
enum class RewardType : int32_t {
  spin_wheel = 0,
  chest_keys = 1,
  gift_box = 2,
  gmes_shop = 3,
  gmes_gameplay = 4,
  undo = 5,
  hint = 6,
  skip = 7,
  add_tube = 8,
};
inline constexpr int kRewardTypeCount = 9;
std::string_view RewardTypeName(RewardType type);
std::optional<RewardType> RewardTypeFromName(std::string_view name);

// What a rewarded video pays: the purpose and the amounts, copied when the video starts so that
// a reward that arrives after its button went away (a scene reload) still pays the right goods.
struct RewardGoods {
  RewardType type = RewardType::gmes_gameplay;
  int gemsCount = 0;
  int spinsCount = 0;
  int chestKeyCount = 0;
};

class RewardedSlot {
 public:
  virtual ~RewardedSlot() = default;
  // A video is loaded (or not): the button can be tapped (or not).
  virtual void EnableMe() = 0;
  virtual void DisableMe() = 0;
  // The video shown for this slot ended with its reward: grant, report, save.
  virtual void Rewarded() = 0;
  // The goods a video shown now pays, and the slot's name for the log.
  virtual RewardGoods SlotGoods() const = 0;
  virtual std::string SlotName() const = 0;
};
