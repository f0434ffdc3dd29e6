#include "presentation/crediting.h"

#include "economy/wallet.h"
#include "flow/screen_flow.h"
#include "presentation/audio_manager.h"
#include "presentation/number_counter.h"
#include "services/remote_data_holder.h"

namespace crediting {

void ChangeGems(const SceneContext& scene, int amount) {
  ScreenFlow* screens = scene.screens;
  Wallet* wallet = scene.wallet;
  if (screens != nullptr && screens->CountGems(amount)) {
    if (wallet != nullptr) wallet->Save();
    return;
  }
  if (Currency* gems = wallet != nullptr ? wallet->GetCurrency(CurrencyType::gems) : nullptr)
    NumberCounter::AddToBalance(*gems, amount);
  if (wallet != nullptr) wallet->Save();
}

void CreditGems(const SceneContext& scene, int amount) {
  PlaySound(SoundName::GemCollectSound);
  ChangeGems(scene, amount);
  if (ScreenFlow* screens = scene.screens) screens->ShowGemsCredited(amount);
}

int Gems(const Wallet* wallet) { return wallet != nullptr ? wallet->Count(CurrencyType::gems) : 0; }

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
