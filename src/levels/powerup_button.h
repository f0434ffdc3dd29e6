#pragma once
// The cost display of one booster button: stock badge, gem price or video offer.
#include <cstdint>

#include "economy/economy.h"
#include "levels/game_screen.h"
#include "platform/scene.h"
#include "platform/ui.h"

class Wallet;

class PowerupButton : public platform::Component, public BoosterButtonView {
 public:
  // The scene's wallet: its stock and gems decide the display (handed over when built).
  const Wallet* wallet = nullptr;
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
