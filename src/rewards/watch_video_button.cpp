#include "rewards/watch_video_button.h"

#include "economy/app_constant.h"
#include "economy/wallet.h"
#include "platform/log.h"
#include "presentation/audio_manager.h"
#include "presentation/crediting.h"
#include "rewards/chest_panel.h"
#include "rewards/game_store_panel.h"
#include "rewards/gift_box_panel.h"
#include "rewards/spin_panel.h"

namespace {

// A grant changes the wallet only: the HUD listens to it and shows the new holdings itself.

// Adds to a currency through its setter (clamped to its range); false without a profile.
bool AddCurrency(CurrencyType type, int amount) {
  if (Wallet* wallet = Wallet::Loaded()) return wallet->AddCurrency(type, amount);
  platform::LogWarning("No profile to credit " + std::to_string(amount) + " " + std::string(CurrencyTypeName(type)));
  return false;
}

// The wallet's listeners are told of a change made outside the profile's currencies.
void TellWallet() {
  if (Wallet* wallet = Wallet::Loaded()) wallet->Changed();
}

void GrantGems(int amount, const std::function<void()>& after) {
  crediting::CreditGems(amount);
  if (after) after();
}

void GrantSpins(int amount, SpinPanel* spinPanel) {
  AddCurrency(CurrencyType::spins, amount);
  prefs_table::LastCollectedTime.Delete();
  if (spinPanel != nullptr) {
    spinPanel->CheckSpinsForReward();
    spinPanel->SpinTextUpdate();
  }
  TellWallet();  // the spin timer is gone too
}

void GrantKeys(int amount, ChestPanel* chestPanel) {
  AddCurrency(CurrencyType::keys, amount);
  if (chestPanel != nullptr) chestPanel->UpdateKeysUI();
  PlaySound(SoundName::GemCollectSound);
}

void GrantBox(GiftBoxPanel* giftBoxPanel) {
  prefs_table::RewardBoxProgress.Set(100);
  TellWallet();  // the HUD's gift box shows the full bar
  if (giftBoxPanel != nullptr) giftBoxPanel->RewardVideoGiftBox();
  PlaySound(SoundName::GemCollectSound);
}

void GrantBooster(BoostersType type) {
  GameStorePanel::AddBoosterFree(type, 1);
}

bool GrantGoods(const RewardGoods& goods, SpinPanel* spin, ChestPanel* chest, GiftBoxPanel* box,
                const std::function<void()>& afterGems) {
  switch (goods.type) {
    case RewardType::spin_wheel: GrantSpins(goods.spinsCount, spin); return true;
    case RewardType::chest_keys: GrantKeys(goods.chestKeyCount, chest); return true;
    case RewardType::gift_box: GrantBox(box); return true;
    case RewardType::gmes_shop:
    case RewardType::gmes_gameplay: GrantGems(goods.gemsCount, afterGems); return true;
    case RewardType::undo: GrantBooster(BoostersType::undo); return true;
    case RewardType::hint: GrantBooster(BoostersType::hint); return true;
    case RewardType::skip: GrantBooster(BoostersType::skipelevel); return true;
    case RewardType::add_tube: GrantBooster(BoostersType::addTube); return true;
  }
  return false;
}

}  // namespace

void WatchVideoButton::Start() {
  videoButton = gameObject().GetComponent<platform::Button>();
  // The RewardButton of the object hooks the tap itself: hooking it here too would ask for the
  // video twice per tap.
}

void WatchVideoButton::GiveRewardGems() { GrantGems(gemsCount, extraInvokeOnRewardAd); }
void WatchVideoButton::GiveRewardSpin() { GrantSpins(spinsCount, spinPanel); }
void WatchVideoButton::GiveRewardChest() { GrantKeys(chestKeyCount, chestPanel); }
void WatchVideoButton::GiveRewardBox() { GrantBox(giftBoxPanel); }
void WatchVideoButton::GiveRewardUndo() { GrantBooster(BoostersType::undo); }
void WatchVideoButton::GiveRewardHint() { GrantBooster(BoostersType::hint); }
void WatchVideoButton::GiveRewardAddTube() { GrantBooster(BoostersType::addTube); }
void WatchVideoButton::GiveRewardSkip() { GrantBooster(BoostersType::skipelevel); }

bool WatchVideoButton::Grant(const RewardGoods& goods) { return GrantGoods(goods, nullptr, nullptr, nullptr, {}); }
