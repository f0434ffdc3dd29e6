#pragma once
// The store page of the main menu.
#include "economy/economy.h"
#include "platform/scene.h"

class GameStorePanel : public platform::Component {
 public:
  // Boosters bought with gems: nothing at all when the gems are below the booster's price;
  // otherwise the purchase is reported, powerUpCount boosters are added (capped at the
  // booster's maximum), the price is charged once through the gem counter, the gain is shown
  // ("+" + count, the flying-booster effect when animate) and the HUD refreshed.
  void AddHintFromGems(int powerUpCount, bool animate);
  void AddUndoFromGems(int powerUpCount, bool animate);
  void AddTubeFromGems(int powerUpCount, bool animate);
  void AddSkipLevelFromGems(int powerUpCount, bool animate);
  // Boosters granted for free (a rewarded video): the same without the price.
  void AddHint(int powerUpCount);
  void AddUndo(int powerUpCount);
  void AddTube(int powerUpCount);
  void AddSkipLevel(int powerUpCount);

  // The crediting itself, also usable when the scene has no store object. FromGems returns
  // whether the boosters were bought.
  static bool AddBoosterFromGems(BoostersType type, int powerUpCount, bool animate);
  static void AddBoosterFree(BoostersType type, int powerUpCount);
};
