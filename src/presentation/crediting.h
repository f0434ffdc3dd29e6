#pragma once
// Gem and booster changes shared by the reward panels, the store and the boosters.
#include "economy/economy.h"

namespace crediting {

// Changes the gems by `amount` through the HUD gem counter (SetGemValue of the screen manager);
// straight on the profile when the scene has no counter, so that a price is never skipped.
void ChangeGems(int amount);

// Crediting gems: the collect sound, `amount` added through the gem counter, "+" + amount on
// the HUD's floating text, the flying-gem effect.
void CreditGems(int amount);

// The gems held (0 without a profile).
int Gems();

// The tuning price of a booster kind: skip gems_skip, undo gems_undo, hint gems_hint, extra
// tube gems_addTube.
int BoosterPrice(BoostersType type);

}  // namespace crediting
