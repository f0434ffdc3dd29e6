#include "rewards/crediting.h"

#include "economy/wallet.h"
#include "levels/screen_flow.h"
#include "presentation/audio_manager.h"
#include "presentation/number_counter.h"
#include "services/remote_data_holder.h"

namespace crediting {

void ChangeGems(int amount) {
  ScreenFlow* screens = ScreenFlow::Loaded();
  Wallet* wallet = Wallet::Loaded();
  if (screens != nullptr && screens->CountGems(amount)) {
    if (wallet != nullptr) wallet->Save();
    return;
  }
  if (Currency* gems = wallet != nullptr ? wallet->GetCurrency(CurrencyType::gems) : nullptr) NumberCounter::AddToBalance(*gems, amount);
  if (wallet != nullptr) wallet->Save();
}

void CreditGems(int amount) {
  PlaySound(SoundName::GemCollectSound);
  ChangeGems(amount);
  if (ScreenFlow* screens = ScreenFlow::Loaded()) screens->ShowGemsCredited(amount);
}

int Gems() {
  const Wallet* wallet = Wallet::Loaded();
  return wallet != nullptr ? wallet->Count(CurrencyType::gems) : 0;
}

int BoosterPrice(BoostersType type) {
  const auto tuning = CurrentRemoteData();
  switch (type) {
    case BoostersType::skipelevel: return tuning->gems_skip;
    case BoostersType::undo: return tuning->gems_undo;
    case BoostersType::hint: return tuning->gems_hint;
    case BoostersType::addTube: return tuning->gems_addTube;
  }
  // Reached only by a value outside the four cases, which then gets the undo price.
  return tuning->gems_undo;
}

}  // namespace crediting
