#pragma once
// A watch-a-video-for-a-reward button's amounts and grants. Every grant changes the profile
// through the operations that exist (gem counter, currency setters, the store's booster grant)
// and leaves the saving to RewardButton::Rewarded.
#include <functional>
#include <string>

#include "ads/rewarded_slot.h"
#include "flow/scene_context.h"
#include "platform/scene.h"
#include "platform/ui.h"

class SpinPanel;
class ChestPanel;
class GiftBoxPanel;

class WatchVideoButton : public platform::Component {
 public:
  int gemsCount = 0;      // gems granted by a gem reward (set by the owning panel)
  int spinsCount = 1;     // spins granted by a spin reward
  int chestKeyCount = 1;  // keys granted by a chest-key reward
  SpinPanel* spinPanel = nullptr;
  ChestPanel* chestPanel = nullptr;
  GiftBoxPanel* giftBoxPanel = nullptr;         // may be absent
  platform::Button* videoButton = nullptr;      // its own button, found when it starts
  std::function<void()> extraInvokeOnRewardAd;  // run after a gem reward has been granted
  // The scene it grants in (its wallet, HUD and menu), handed over when the scene is built.
  SceneContext scene;

  // Takes its button; the tap is hooked once, through the RewardButton of the object.
  void Start() override;

  void GiveRewardGems();
  void GiveRewardSpin();
  void GiveRewardChest();
  void GiveRewardBox();
  void GiveRewardUndo();
  void GiveRewardHint();
  void GiveRewardAddTube();
  void GiveRewardSkip();

  RewardGoods Goods(RewardType type) const { return RewardGoods{type, gemsCount, spinsCount, chestKeyCount}; }
  // The grant of `goods` in `scene` without a button (its panels are refreshed through the
  // wallet's listeners when the scene has them). False for a type outside the table.
  static bool Grant(const SceneContext& scene, const RewardGoods& goods);
};
