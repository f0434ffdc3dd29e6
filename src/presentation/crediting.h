#pragma once
// Gem and booster changes shared by the reward panels, the store and the boosters.
#include "economy/economy.h"
#include "flow/scene_context.h"

namespace crediting {

// Changes the gems by `amount` through the gem counter of the scene's screen flow; straight on
// the scene's wallet when it has no counter, so that a price is never skipped.
void ChangeGems(const SceneContext& scene, int amount);

// Crediting gems: the collect sound, `amount` added through the gem counter, "+" + amount on
// the HUD's floating text, the flying-gem effect.
void CreditGems(const SceneContext& scene, int amount);

// The gems held in `wallet` (0 without one).
int Gems(const Wallet* wallet);

// The tuning price of a booster kind: skip gems_skip, undo gems_undo, hint gems_hint, extra
// tube gems_addTube.
int BoosterPrice(BoostersType type);

}  // namespace crediting
