#pragma once
// The one panel that hands a reward to the player. A reward source (chest, spin wheel, gift
// box) sets the reward and shows the panel; showing it grants the reward once, then describes
// it with a picture, a name, a count and a hint.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "economy/player_info.h"
#include "platform/scene.h"
#include "rewards/scene_panel.h"
#include "platform/ui.h"

class ChestPanel;
class GameStorePanel;

// The spin wheel's holder of a reward: the eight fields of a RewardData.
struct Reward : RewardData {};

class ClaimRewardpanel : public ScenePanel {
 public:
  // The currency added when a skin or background reward finds nothing left to unlock.
  static constexpr int kFallbackCount = 100;

  // What a grant did.
  enum class Granted { Nothing, Currency, Skin, Background, Fallback, Booster, Failed };

  // The reward still to be granted; consumed by the next showing.
  std::optional<RewardData> rewardData;

  platform::Image* rewardToGiveImg = nullptr;  // large picture
  platform::Image* rewardIcon = nullptr;       // small picture (always the same as the large one)
  platform::Text* itemName = nullptr;
  platform::Text* itemCount = nullptr;
  platform::Text* itemDescrion = nullptr;
  // Pictures of the currencies and boosters.
  std::string gem, key, tube, hint, undo, skipLevel;
  GameStorePanel* gameStorePanel = nullptr;  // its tiles are refreshed after an unlock
  ChestPanel* chestPanel = nullptr;          // its key display is refreshed after a currency
  platform::Animator* animator = nullptr;    // the trigger "Bubble"

  // Both copy the reward's records: the caller's records never change with the grant.
  void SetReward(const Reward* reward);
  void SetReward(const RewardData& reward);

  // Shown: grants the pending reward, describes it, refreshes the HUD's box and chest, plays the
  // panel sound.
  void OnEnable() override;
  void GiveReward();
  void SetRewardedItemUI();
  void PlayClaimRewardSound();
  void BubblePop();

  // The reward granted last (described by the panel), if any.
  const std::optional<RewardData>& grantedReward() const { return granted_; }

  // The grant on a profile, without a scene: currency, skin, background, booster, in that order
  // of the kind flags. A skin or background reward records the item unlocked in `reward`, or
  // adds kFallbackCount of its currency when nothing is locked. Missing records are logged.
  // Gems go to `creditGems` when given (it adds them to `player`), else straight on.
  using GemCrediting = std::function<void(int)>;
  static Granted Grant(PlayerInfo& player, RewardData& reward, const GemCrediting& creditGems = {});
  // A copy whose records are its own.
  static RewardData Copy(const RewardData& reward);

  // What the panel shows for a reward (`changed` false: the kind leaves the texts unchanged).
  struct Look {
    bool changed = false;
    std::string picture, name, count, description;
  };
  Look Describe(const RewardData& reward) const;

 private:
  std::optional<RewardData> granted_;
};
