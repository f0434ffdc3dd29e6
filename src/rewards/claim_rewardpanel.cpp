#include "rewards/claim_rewardpanel.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "flow/screen_flow.h"
#include "platform/log.h"
#include "platform/random.h"
#include "presentation/audio_manager.h"
#include "presentation/crediting.h"
#include "rewards/chest_panel.h"
#include "rewards/game_store_panel.h"

namespace {

using Granted = ClaimRewardpanel::Granted;

// Adds to a currency in 64 bits, then through the clamped setter.
void AddClamped(Currency& currency, int64_t amount) {
  // The sum is formed in 64 bits because a 32-bit sum could overflow. For example, 2147483600 +
  // 100 gives 2147483700, which the clamp brings down to 2147483647.
  const int64_t sum = static_cast<int64_t>(currency.Count()) + amount;
  currency.SetCount(static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
}

// The player's currency named by a reward record, or nullptr with a log line.
Currency* PlayerCurrency(PlayerInfo& player, const std::shared_ptr<Currency>& record) {
  if (record == nullptr) {
    platform::Log("Reward has no currency record: nothing granted");
    return nullptr;
  }
  Currency* own = player.economy.GetCurrency(record->type);
  if (own == nullptr) {
    platform::Log("Reward currency missing from the profile: " + std::string(CurrencyTypeName(record->type)));
  }
  return own;
}

// Looks up the player's own currency before choosing a path, so a missing record or currency ends
// as Failed and the gem callback is not called. On success it returns the `kind` passed in, which
// lets the caller tell a plain currency reward from a fallback.
Granted GrantCurrency(PlayerInfo& player, const std::shared_ptr<Currency>& record, int64_t amount, Granted kind,
                      const ClaimRewardpanel::GemCrediting& creditGems) {
  Currency* own = PlayerCurrency(player, record);
  if (own == nullptr) return Granted::Failed;
  if (record->type == CurrencyType::gems && creditGems) {
    // The callback takes an int, so the 64-bit amount is clamped first rather than cut off by the
    // cast.
    creditGems(static_cast<int>(std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX)));
  } else {
    AddClamped(*own, amount);
  }
  return kind;
}

// Unlocks one random locked entry into `slot`; false when nothing is locked.
template <class Record>
bool UnlockRandom(const std::vector<std::shared_ptr<Record>>& locked, std::shared_ptr<Record>& slot) {
  if (locked.empty()) return false;
  const auto& chosen = locked[static_cast<size_t>(platform::RandomRange(0, static_cast<int>(locked.size())))];
  chosen->isLocked = false;
  // The slot shares the record just unlocked and replaces what the reward source put there, so the
  // panel describes the item really won.
  slot = chosen;
  return true;
}

template <class T>
std::shared_ptr<T> CopyOf(const std::shared_ptr<T>& record) {
  // A null record stays null, so Grant can still detect and log it.
  return record != nullptr ? std::make_shared<T>(*record) : nullptr;
}

}  // namespace

// Copies the kind flags and duplicates the records behind the shared pointers. Copying the
// pointers alone would let later changes to the source's records reach the pending reward.
RewardData ClaimRewardpanel::Copy(const RewardData& reward) {
  RewardData copy;
  copy.isCurrency = reward.isCurrency;
  copy.isSkin = reward.isSkin;
  copy.isBackground = reward.isBackground;
  copy.isBooster = reward.isBooster;
  copy.currency = CopyOf(reward.currency);
  copy.booster = CopyOf(reward.booster);
  copy.skin = CopyOf(reward.skin);
  copy.background = CopyOf(reward.background);
  return copy;
}

void ClaimRewardpanel::SetReward(const Reward* reward) {
  // A null pointer leaves a reward that is already pending in place.
  if (reward != nullptr) rewardData = Copy(*reward);
}

void ClaimRewardpanel::SetReward(const RewardData& reward) { rewardData = Copy(reward); }

ClaimRewardpanel::Granted ClaimRewardpanel::Grant(PlayerInfo& player, RewardData& reward, const GemCrediting& creditGems) {
  if (reward.isCurrency) {
    const int64_t count = reward.currency != nullptr ? reward.currency->Count() : 0;
    return GrantCurrency(player, reward.currency, count, Granted::Currency, creditGems);
  }
  if (reward.isSkin || reward.isBackground) {
    const bool unlocked = reward.isSkin ? UnlockRandom(player.GetLockedSkins(true), reward.skin)
                                        : UnlockRandom(player.GetLockedBackground(true), reward.background);
    if (unlocked) return reward.isSkin ? Granted::Skin : Granted::Background;
    return GrantCurrency(player, reward.currency, kFallbackCount, Granted::Fallback, creditGems);
  }
  if (reward.isBooster) {
    if (reward.booster == nullptr) {
      platform::Log("Reward has no booster record: nothing granted");
      return Granted::Failed;
    }
    Booster* own = player.economy.GetBooster(reward.booster->type);
    if (own == nullptr) {
      platform::Log("Reward booster missing from the profile: " + std::string(BoostersTypeName(reward.booster->type)));
      return Granted::Failed;
    }
    const int64_t sum = static_cast<int64_t>(own->Count()) + reward.booster->Count();
    own->SetCount(static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
    return Granted::Booster;
  }
  return Granted::Nothing;
}

void ClaimRewardpanel::OnEnable() {
  GiveReward();
  SetRewardedItemUI();
  if (ScreenFlow* screens = scene().screens) {
    screens->UpdateProgressBarRewardBox();
    screens->UpdateChestClaimBtn();
  }
  PlaySound(SoundName::RewardpanelOpenSound);
}

void ClaimRewardpanel::GiveReward() {
  if (!rewardData.has_value()) {
    platform::Log("No Reward Set");
    return;
  }
  // Consumed before anything else: the same reward is never granted twice.
  RewardData reward = std::move(*rewardData);
  rewardData.reset();
  PlayerInfo* player = Profile();
  if (player == nullptr) {
    platform::Log("No profile to grant the reward to");
    return;
  }
  // Gems go through the HUD's crediting (sound, counter, "+N", flying gems); the counter adds
  // to this same profile.
  const Granted granted = Grant(*player, reward, [this](int amount) { crediting::CreditGems(scene_, amount); });
  ScreenFlow* screens = scene().screens;
  switch (granted) {
    case Granted::Currency:
    case Granted::Fallback:
      if (chestPanel != nullptr) chestPanel->UpdateKeysUI();
      if (screens != nullptr) screens->UpdateGemsUI();
      break;
    case Granted::Skin:
      if (gameStorePanel != nullptr) gameStorePanel->CheckUnlockedSkins();
      break;
    case Granted::Background:
      if (gameStorePanel != nullptr) gameStorePanel->CheckBacgroundUnlocked();
      break;
    case Granted::Booster:
      if (screens != nullptr) screens->UpdateBoosterUI(reward.booster->type);
      break;
    case Granted::Nothing:
    case Granted::Failed: break;
  }
  if (granted != Granted::Nothing && granted != Granted::Failed) SaveProgress();
  granted_ = std::move(reward);
}

// Builds the texts without touching widgets. A default Look has `changed` false; it is returned
// for spins, for a missing currency or booster record, and for a reward with no kind flag. A count
// of 5 is shown as "+5".
ClaimRewardpanel::Look ClaimRewardpanel::Describe(const RewardData& reward) const {
  Look look;
  const auto plus = [](int count) { return "+" + std::to_string(count); };
  if (reward.isCurrency) {
    if (reward.currency == nullptr) return look;
    const int count = reward.currency->Count();
    switch (reward.currency->type) {
      case CurrencyType::keys: return {true, key, "KEY", plus(count), "Use Key to unlock Chest"};
      case CurrencyType::gems: return {true, gem, "GEMS", plus(count), "Use Gems to Buy Items"};
      case CurrencyType::spins: return look;
    }
    return look;
  }
  if (reward.isSkin) {
    const ShapeType type = reward.skin != nullptr ? reward.skin->type : ShapeType::CIRCLE;
    const std::string name(ShapeTypeName(type));
    return {true, "BallsThumbnails/" + name, name, "+1", "Goto Store and set this your Sorting Shape"};
  }
  if (reward.isBackground) {
    const BackgroundType type = reward.background != nullptr ? reward.background->type : BackgroundType::BG1;
    return {true, "BackGroundThumbnails/" + std::string(BackgroundTypeName(type)), "Background", "+1",
            "Goto Store and set this your Background"};
  }
  if (reward.isBooster) {
    if (reward.booster == nullptr) return look;
    const int count = reward.booster->Count();
    switch (reward.booster->type) {
      case BoostersType::skipelevel: return {true, skipLevel, "SKIP LEVEL", plus(count), "Use this to Skip Level"};
      case BoostersType::undo: return {true, undo, "UNDO", plus(count), "Use this to Undo your Moves"};
      case BoostersType::hint: return {true, hint, "HINT", plus(count), "Use this to solve Puzzle"};
      case BoostersType::addTube: return {true, tube, "ADD TUBE", plus(count), "Use this to add Extra Tube"};
    }
  }
  return look;
}

void ClaimRewardpanel::SetRewardedItemUI() {
  if (!granted_.has_value()) return;
  const Look look = Describe(*granted_);
  // For an unchanged Look the widgets keep their present content instead of being blanked.
  if (!look.changed) return;
  if (rewardToGiveImg != nullptr) rewardToGiveImg->sprite = look.picture;
  if (rewardIcon != nullptr) rewardIcon->sprite = look.picture;
  if (itemName != nullptr) itemName->text = look.name;
  if (itemCount != nullptr) itemCount->text = look.count;
  if (itemDescrion != nullptr) itemDescrion->text = look.description;
}

void ClaimRewardpanel::PlayClaimRewardSound() { PlaySound(SoundName::RewardSound); }

void ClaimRewardpanel::BubblePop() {
  if (animator != nullptr) animator->SetTrigger("Bubble");
}
