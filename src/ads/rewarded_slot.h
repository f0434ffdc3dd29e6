#pragma once
// What the ad manager knows of a rewarded-video button: the purposes of a video (RewardType),
// what a video pays (RewardGoods), and the slot a button registers with the manager to be
// enabled while a video is loaded and paid when it ends (RewardedSlot). The buttons themselves
// (rewards/reward_button.h) fill it in; the manager never includes them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct SceneContext;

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

// A rewarded-video button as the ad manager holds it: what the button does when a video is
// loaded or not and when its video pays, what a video shown now pays, and its name for the log.
// The button fills it in and registers it; the manager calls through it.
struct RewardedSlot {
  std::function<void(bool loaded)> setLoaded;
  std::function<void()> rewarded;
  std::function<RewardGoods()> goods;
  // Pays goods on the buttons' side without the button, for a video that ends after its button
  // went away with its scene; copied with the goods when the video starts.
  std::function<bool(const SceneContext& scene, const RewardGoods& goods)> pay;
  std::function<std::string()> name;
};
