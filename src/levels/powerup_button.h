#pragma once
// The cost display of one booster button: stock badge, gem price or video offer.
#include <cstdint>

#include "economy/economy.h"
#include "levels/game_screen.h"
#include "platform/scene.h"
#include "platform/ui.h"

class PowerupButton : public platform::Component, public BoosterButtonView {
 public:
  BoostersType powerup = BoostersType::undo;
  platform::GameObject* price = nullptr;
  platform::Text* priceText = nullptr;
  platform::GameObject* rewardedAd = nullptr;
  platform::GameObject* rewardedAdButton = nullptr;
  platform::GameObject* countContainer = nullptr;
  int32_t priceInGems = 150;

  void Start() override;
  void UpdateButtonUI() override;
};
