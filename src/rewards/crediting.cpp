#include "rewards/crediting.h"

#include "economy/wallet.h"
#include "levels/game_manager.h"
#include "levels/game_screen.h"
#include "levels/main_menu_pages.h"
#include "presentation/audio_manager.h"
#include "presentation/number_counter.h"
#include "services/remote_data_holder.h"

namespace crediting {

void ChangeGems(int amount) {
  GameManager* gm = GameManager::GM;
  MainMenuPages* menu = gm != nullptr ? gm->scene().mainMenu : nullptr;
  Wallet* wallet = Wallet::Loaded();
  if (menu != nullptr && menu->tickerCounter != nullptr) {
    menu->SetGemValue(amount);
    if (wallet != nullptr) wallet->Save();
    return;
  }
  if (Currency* gems = wallet != nullptr ? wallet->GetCurrency(CurrencyType::gems) : nullptr) NumberCounter::AddToBalance(*gems, amount);
  if (wallet != nullptr) wallet->Save();
}

void CreditGems(int amount) {
  PlaySound(SoundName::GemCollectSound);
  ChangeGems(amount);
  if (GameScreen* screen = GameManager::GM != nullptr ? GameManager::GM->scene().gameScreen : nullptr) {
    screen->AddBoosterText(amount);
    panel_widgets::Show(screen->gemLerp, true);
  }
}

int Gems() {
  return Wallet::Loaded() != nullptr ? Wallet::Loaded()->Count(CurrencyType::gems) : 0;
}

int BoosterPrice(BoostersType type) {
  const auto tuning = CurrentRemoteData();
  switch (type) {
    case BoostersType::skipelevel: return tuning->gems_skip;
    case BoostersType::undo: return tuning->gems_undo;
    case BoostersType::hint: return tuning->gems_hint;
    case BoostersType::addTube: return tuning->gems_addTube;
  }
  return tuning->gems_undo;
}

}  // namespace crediting
