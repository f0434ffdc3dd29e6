#include "rewards/game_store_panel.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "economy/wallet.h"
#include "flow/screen_flow.h"
#include "platform/log.h"
#include "presentation/audio_manager.h"
#include "presentation/crediting.h"
#include "services/analytic_events_sort.h"

namespace {

// Credit logs this name for free grants too, so the event alone does not tell a purchase from a
// gift.
const char* BuyEventName(BoostersType type) {
  switch (type) {
    case BoostersType::hint: return "buy_item_hint";
    case BoostersType::undo: return "buy_item_undo";
    case BoostersType::addTube: return "buy_item_addTube";
    case BoostersType::skipelevel: return "buy_item_skip";
  }
  return "buy_item_undo";
}

// Adds to the stock through the capped setter (no wrap for a huge count).
void AddToStock(Booster& booster, int powerUpCount) {
  // The sum is taken in 64 bits: 2147483647 + 1 gives 2147483648 here and is clamped back to
  // 2147483647, where a 32-bit int would overflow.
  const int64_t sum = static_cast<int64_t>(booster.Count()) + powerUpCount;
  booster.SetCount(static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
}

// The shared tail of both crediting kinds: the stock, the gem change, the display.
void Credit(const SceneContext& scene, BoostersType type, int powerUpCount, bool paid, bool flyingEffect) {
  Wallet* wallet = scene.wallet;
  Booster* booster = wallet != nullptr ? wallet->GetBooster(type) : nullptr;
  LogCustomEvent(BuyEventName(type));
  if (booster != nullptr) {
    AddToStock(*booster, powerUpCount);
    wallet->Changed();
  } else {
    platform::LogWarning("The profile has no " + std::string(BoostersTypeName(type)) + " booster to credit");
  }
  const int price = crediting::BoosterPrice(type);
  if (paid) crediting::ChangeGems(scene, -price);
  if (ScreenFlow* screens = scene.screens) screens->ShowBoosterCredited(type, powerUpCount, price, paid, flyingEffect);
  PlaySound(SoundName::GemCollectSound);
}

}  // namespace

bool GameStorePanel::AddBoosterFromGems(const SceneContext& scene, BoostersType type, int powerUpCount, bool animate) {
  if (crediting::Gems(scene.wallet) < crediting::BoosterPrice(type)) return false;
  Credit(scene, type, powerUpCount, true, animate);
  return true;
}

void GameStorePanel::AddBoosterFree(const SceneContext& scene, BoostersType type, int powerUpCount) {
  Credit(scene, type, powerUpCount, false, true);
}

void GameStorePanel::AddHintFromGems(int powerUpCount, bool animate) {
  AddBoosterFromGems(scene_, BoostersType::hint, powerUpCount, animate);
}
void GameStorePanel::AddUndoFromGems(int powerUpCount, bool animate) {
  AddBoosterFromGems(scene_, BoostersType::undo, powerUpCount, animate);
}
void GameStorePanel::AddTubeFromGems(int powerUpCount, bool animate) {
  AddBoosterFromGems(scene_, BoostersType::addTube, powerUpCount, animate);
}
void GameStorePanel::AddSkipLevelFromGems(int powerUpCount, bool animate) {
  AddBoosterFromGems(scene_, BoostersType::skipelevel, powerUpCount, animate);
}

void GameStorePanel::AddHint(int powerUpCount) { AddBoosterFree(scene_, BoostersType::hint, powerUpCount); }
void GameStorePanel::AddUndo(int powerUpCount) { AddBoosterFree(scene_, BoostersType::undo, powerUpCount); }
void GameStorePanel::AddTube(int powerUpCount) { AddBoosterFree(scene_, BoostersType::addTube, powerUpCount); }
void GameStorePanel::AddSkipLevel(int powerUpCount) { AddBoosterFree(scene_, BoostersType::skipelevel, powerUpCount); }
