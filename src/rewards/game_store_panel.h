#pragma once
// The store page of the main menu: the skin and background pages (grids of tiles over
// horizontally snapping pages), the booster page, the random unlocks with their reveal, and the
// booster crediting that the boosters, the booster prompt and the rewarded videos call.
#include <string>
#include <vector>

#include "economy/economy.h"
#include "platform/scene.h"
#include "rewards/scene_panel.h"
#include "platform/ui.h"
#include "rewards/store_rules.h"
#include "rewards/store_selection.h"

class WatchVideoButton;

class GameStorePanel : public ScenePanel {
 public:
  static constexpr float kTabFade = 0.35f;
  static constexpr float kRevealDuration = 1.5f;
  static constexpr float kTurnDuration = 0.15f;
  static constexpr int kTurns = 10;
  static constexpr float kRotationSoundEvery = 0.1f;

  // Tile grids: page objects named "1".."n", each holding its tiles in order; the k-th tile over
  // all pages stands for the k-th skin (background) of the economy.
  std::vector<platform::GameObject*> ballItems;
  std::vector<platform::GameObject*> backgroundItems;
  platform::PageScroller* ballScroller = nullptr;
  platform::PageScroller* backgroundScroller = nullptr;
  // Markers: the active skin and background tiles (moved under the tile), the chosen tab.
  platform::GameObject* activeBallStatus = nullptr;
  platform::GameObject* activeBackgroundStatus = nullptr;
  platform::GameObject* activePanelStatus = nullptr;
  std::string lockedSprite;  // overlay 0 of a locked tile
  // The sub-pages (each with a CanvasGroup for the fade).
  platform::GameObject* ballStore = nullptr;
  platform::GameObject* backgroundStore = nullptr;
  platform::GameObject* powerUpStore = nullptr;
  platform::GameObject* powerUpTab = nullptr;  // the booster tab, for a page opened by code

  // The gem change of a random skin unlock (a price is negative); the unlock needs at least
  // that many gems.
  int openRandomBallGemsPrice = store_rules::kDefaultRandomSkinGemsChange;
  float timer = 0;  // seconds since the last rotation sound of a reveal

  platform::Button* ballRandomBtn = nullptr;
  platform::Button* backgroundRandomBtn = nullptr;
  platform::GameObject* randomUnlockSkins = nullptr;  // its label shows the background price
  WatchVideoButton* backgroundWatchAdBtn = nullptr;
  platform::GameObject* ballWatchAdBtn = nullptr;
  platform::GameObject* powerUpWatchBtn = nullptr;
  platform::GameObject* powerUpShopBtn = nullptr;
  platform::GameObject* notEnoughCoinText = nullptr;

  // First show: the tiles refreshed 0.1 s later, the watch-ad amount and the price label.
  void Start() override;
  void Update() override;

  void CheckUnlockedSkins();
  void CheckBacgroundUnlocked();
  void ActivateUiSkinItem(StoreBallSelection& skinUi);
  void ActivateUiBackground(StoreBackgroundSelection& skinUi);
  void OpenBallStore();
  void OpenBackgroundStore();
  void OpenPowerUpStore(platform::GameObject* Obj);
  // The booster page (with the gem packs) opened by code: the tab marked, no click sound.
  void ShowPowerUpPage();
  void SetActiveItem();
  void SetActiveBackground();
  void OpenRandomItemSkin();
  void OpenRandomBackgroundSkin();
  StoreBallSelection* GetUnlockItem(ShapeType type) const;
  StoreBackgroundSelection* GetUnlockbackground(BackgroundType type) const;
  void ItemUnlockScaleUp(platform::GameObject& obj);
  void ShopUIBtnClickSound();
  void DisableBallAnimator();
  void DisableBackgroundAnimator();
  void DisableHintAnimator();

  // A reveal is running on the skin (background) page.
  bool revealing() const { return reveal_.running; }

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

  // The crediting itself in `scene` (its wallet and HUD), also usable when the scene has no
  // store object. FromGems returns whether the boosters were bought.
  static bool AddBoosterFromGems(const SceneContext& scene, BoostersType type, int powerUpCount, bool animate);
  static void AddBoosterFree(const SceneContext& scene, BoostersType type, int powerUpCount);

 private:
  struct Reveal {
    StoreTile* tile = nullptr;
    bool skin = true;
    bool running = false;
    float scale = 1;
    float turn = 0;
  };
  void SwitchPage(platform::GameObject* page, platform::GameObject* pressed, bool sound = true);
  void ScrollToTile(const std::vector<platform::GameObject*>& pages, platform::PageScroller* scroller, const StoreTile& tile);
  void StartReveal(StoreTile* tile, bool skin, platform::GameObject* rotated);
  void EndReveal();
  void SendToGemPacks();
  Reveal reveal_;
};
