#pragma once
// The ad card and banner strip of the simulated ad service, and the game scene's rewarded-video
// buttons (panels_ads.cpp).
#include <vector>

#include "platform/scene.h"

namespace content {

// Draws shown ads and the banner with the game's own card and strip.
void InstallAdPresenter();
// Gives every watch button its RewardButton (purpose from where it sits)
// under `roots` and puts them all in one RvListManager on `listHolder`.
void DressRewardButtons(platform::GameObject& listHolder, const std::vector<platform::Transform*>& roots);

}  // namespace content
