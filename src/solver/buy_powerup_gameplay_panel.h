#pragma once
// The booster purchase prompt of the game screen.
#include <cstdint>

#include "platform/scene.h"

enum class PowerupType : int32_t { Skip = 0, Undo = 1, Hint = 2, AddTube = 3 };

class BuyPowerupGameplayPanel : public platform::Component {
 public:
  PowerupType powerupType = PowerupType::Undo;

  void UpdateInfo();
  void BuyFromGems();
  void OpenShop();
  void Closed();
};
