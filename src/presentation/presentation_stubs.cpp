// The gem counter and the toast.
#include "levels/game_manager.h"
#include "presentation/number_counter.h"
#include "presentation/toast.h"

// Reads the gems through the global GameManager; 0 when there is no manager or no gem currency.
int NumberCounter::Value() const {
  const GameManager* gm = GameManager::GM;
  const Currency* gems = gm != nullptr ? gm->playerInfo.GetGems() : nullptr;
  return gems != nullptr ? gems->Count() : 0;
}

// The count is read back after SetCount, so the text follows what the currency holds.
void NumberCounter::Value(int amount) {
  GameManager* gm = GameManager::GM;
  Currency* gems = gm != nullptr ? gm->playerInfo.GetGems() : nullptr;
  if (gems == nullptr) return;
  gems->SetCount(gems->Count() + amount);
  UpdateText(gems->Count());
}

// Writes the number at once, without counting up to it.
void NumberCounter::UpdateText(int newValue) {
  if (text != nullptr) text->text = std::to_string(newValue);
}

void Toast::SetMessage(std::string text) {
  if (message != nullptr) message->text = std::move(text);
}
