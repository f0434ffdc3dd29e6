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
bool AddCurrency(Wallet* wallet, CurrencyType type, int amount) {
  if (wallet != nullptr) return wallet->AddCurrency(type, amount);
  platform::LogWarning("No profile to credit " + std::to_string(amount) + " " + std::string(CurrencyTypeName(type)));
  return false;
}

// The wallet's listeners are told of a change made outside the profile's currencies.
void TellWallet(Wallet* wallet) {
  if (wallet != nullptr) wallet->Changed();
}

void GrantGems(const SceneContext& scene, int amount, const std::function<void()>& after) {
  crediting::CreditGems(scene, amount);
  if (after) after();
}

void GrantSpins(Wallet* wallet, int amount, SpinPanel* spinPanel) {
  AddCurrency(wallet, CurrencyType::spins, amount);
  prefs_table::LastCollectedTime.Delete();
  if (spinPanel != nullptr) {
    spinPanel->CheckSpinsForReward();
    spinPanel->SpinTextUpdate();
  }
  TellWallet(wallet);  // the spin timer is gone too
}

void GrantKeys(Wallet* wallet, int amount, ChestPanel* chestPanel) {
  AddCurrency(wallet, CurrencyType::keys, amount);
  if (chestPanel != nullptr) chestPanel->UpdateKeysUI();
  PlaySound(SoundName::GemCollectSound);
}

void GrantBox(Wallet* wallet, GiftBoxPanel* giftBoxPanel) {
  prefs_table::RewardBoxProgress.Set(100);
  TellWallet(wallet);  // the HUD's gift box shows the full bar
  if (giftBoxPanel != nullptr) giftBoxPanel->RewardVideoGiftBox();
  PlaySound(SoundName::GemCollectSound);
}

void GrantBooster(const SceneContext& scene, BoostersType type) { GameStorePanel::AddBoosterFree(scene, type, 1); }

bool GrantGoods(const SceneContext& scene, const RewardGoods& goods, SpinPanel* spin, ChestPanel* chest, GiftBoxPanel* box,
                const std::function<void()>& afterGems) {
  switch (goods.type) {
    case RewardType::spin_wheel: GrantSpins(scene.wallet, goods.spinsCount, spin); return true;
    case RewardType::chest_keys: GrantKeys(scene.wallet, goods.chestKeyCount, chest); return true;
    case RewardType::gift_box: GrantBox(scene.wallet, box); return true;
    case RewardType::gmes_shop:
    case RewardType::gmes_gameplay: GrantGems(scene, goods.gemsCount, afterGems); return true;
    case RewardType::undo: GrantBooster(scene, BoostersType::undo); return true;
    case RewardType::hint: GrantBooster(scene, BoostersType::hint); return true;
    case RewardType::skip: GrantBooster(scene, BoostersType::skipelevel); return true;
    case RewardType::add_tube: GrantBooster(scene, BoostersType::addTube); return true;
  }
  return false;
}

}  // namespace

void WatchVideoButton::Start() {
  videoButton = gameObject().GetComponent<platform::Button>();
  // The RewardButton of the object hooks the tap itself: hooking it here too would ask for the
  // video twice per tap.
}

void WatchVideoButton::GiveRewardGems() { GrantGems(scene, gemsCount, extraInvokeOnRewardAd); }
void WatchVideoButton::GiveRewardSpin() { GrantSpins(scene.wallet, spinsCount, spinPanel); }
void WatchVideoButton::GiveRewardChest() { GrantKeys(scene.wallet, chestKeyCount, chestPanel); }
void WatchVideoButton::GiveRewardBox() { GrantBox(scene.wallet, giftBoxPanel); }
void WatchVideoButton::GiveRewardUndo() { GrantBooster(scene, BoostersType::undo); }
void WatchVideoButton::GiveRewardHint() { GrantBooster(scene, BoostersType::hint); }
void WatchVideoButton::GiveRewardAddTube() { GrantBooster(scene, BoostersType::addTube); }
void WatchVideoButton::GiveRewardSkip() { GrantBooster(scene, BoostersType::skipelevel); }

bool WatchVideoButton::Grant(const SceneContext& scene, const RewardGoods& goods) {
  return GrantGoods(scene, goods, nullptr, nullptr, nullptr, {});
}
