#pragma once
// Hands a prize of the chest or the spin wheel to the player, and saves the profile.
// NOTE: grants on the profile itself until the reward claim panel is in this scene; then this
// sets the panel's reward and shows it.
#include "economy/economy.h"

namespace prize_claim {

// Grants `prize` (its records are not changed) and saves progress. The chest panel's and the
// HUD's key displays are refreshed.
void HandOver(const RewardData& prize);

// Saves the profile and the preference store now.
void SaveProgress();

}  // namespace prize_claim
