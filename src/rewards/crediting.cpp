#include "rewards/crediting.h"

#include "levels/game_manager.h"
#include "levels/ui_manager.h"
#include "presentation/audio_manager.h"
#include "presentation/number_counter.h"
#include "services/remote_data_holder.h"

namespace crediting {

void ChangeGems(int amount) {
  UiManager* ui = UiManager::instance;
  if (ui != nullptr && ui->tickerCounter != nullptr) {
    ui->SetGemValue(amount);
    if (GameManager::GM != nullptr) PlayerInfo::SaveProgress(GameManager::GM->playerInfo);
    return;
  }
  GameManager* gm = GameManager::GM;
  if (Currency* gems = gm != nullptr ? gm->playerInfo.GetGems() : nullptr) NumberCounter::AddToBalance(*gems, amount);
  if (gm != nullptr) PlayerInfo::SaveProgress(gm->playerInfo);
}

void CreditGems(int amount) {
  PlaySound(SoundName::GemCollectSound);
  ChangeGems(amount);
  if (UiManager* ui = UiManager::instance) {
    ui->AddBoosterText(amount);
    if (ui->gemLerp != nullptr) ui->gemLerp->SetActive(true);
  }
}

int Gems() {
  const GameManager* gm = GameManager::GM;
  const Currency* gems = gm != nullptr ? gm->playerInfo.GetGems() : nullptr;
  return gems != nullptr ? gems->Count() : 0;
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
