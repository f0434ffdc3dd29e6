#pragma once
// The multiplier bar of the level-complete panel: as its pointer passes a segment, the level's
// gem reward is multiplied and the product shown on the watch-ad button.
#include "platform/scene.h"

class LevelCompletePanel;

class GemsBarMultiplayer : public platform::Component {
 public:
  LevelCompletePanel* levelCompletePanel = nullptr;

  // SetCoin of the panel = coin x its gemsToGive (truncated), written into its watch-ad gem text.
  void AddCoin(int coin);
};
