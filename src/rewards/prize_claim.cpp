/*
 * Applies a prize to the player's profile, refreshes the key and booster displays and saves.
 * HandOver takes the first kind that matches, in the order currency, skin or background, booster,
 * so one prize grants one thing. Saving comes last so that it includes the grant.
 */
#include "rewards/prize_claim.h"

#include <algorithm>

#include "levels/game_manager.h"
#include "levels/ui_manager.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "rewards/chest_panel.h"
#include "rewards/crediting.h"

namespace prize_claim {

void SaveProgress() {
  if (GameManager::GM != nullptr) PlayerInfo::Save(GameManager::GM->playerInfo);
  platform::prefs::Save();
}

void HandOver(const RewardData& prize) {
  GameManager* gm = GameManager::GM;
  if (gm == nullptr) {
    platform::LogError("Prize not granted: no profile in this scene");
    return;
  }
  PlayerInfo& player = gm->playerInfo;
  UiManager* ui = UiManager::instance;
  auto addCurrency = [&](CurrencyType type, int amount) {
    // Gems go through crediting and other currencies straight to their record; a type the economy
    // lacks is skipped.
    if (type == CurrencyType::gems) {
      crediting::CreditGems(amount);
    } else if (Currency* c = player.economy.GetCurrency(type)) {
      c->SetCount(c->Count() + amount);
    }
  };
  if (prize.isCurrency && prize.currency != nullptr) {
    addCurrency(prize.currency->type, prize.currency->Count());
  } else if (prize.isSkin || prize.isBackground) {
    bool unlocked = false;
    if (prize.isSkin) {
      auto locked = player.GetLockedSkins(true);
      if (!locked.empty()) {
        // Picks at random among the locked skins; the empty check above keeps the index valid.
        locked[static_cast<size_t>(platform::RandomRange(0, static_cast<int>(locked.size())))]->isLocked = false;
        unlocked = true;
      }
    } else {
      auto locked = player.GetLockedBackground(true);
      if (!locked.empty()) {
        locked[static_cast<size_t>(platform::RandomRange(0, static_cast<int>(locked.size())))]->isLocked = false;
        unlocked = true;
      }
    }
    // With nothing left to unlock, the player gets 100 of the prize's currency, if it names one.
    if (!unlocked && prize.currency != nullptr) addCurrency(prize.currency->type, 100);
  } else if (prize.isBooster && prize.booster != nullptr) {
    if (Booster* b = player.economy.GetBooster(prize.booster->type)) b->SetCount(b->Count() + prize.booster->Count());
    if (ui != nullptr) ui->UpdateBoosterUI(prize.booster->type);
  }
  if (ui != nullptr) {
    ui->UpdateKeysUI();
    ui->UpdateChestClaimBtn();
    if (ui->chestBonusPanel != nullptr) ui->chestBonusPanel->UpdateKeysUI();
  }
  SaveProgress();
}

}  // namespace prize_claim
