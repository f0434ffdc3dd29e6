#pragma once
// The screens of the game scene: the main menu (a page strip and a bottom bar), the game screen
// with its HUD, and the panels over them. Gates the tube taps while something covers the board,
// refreshes the HUD from the profile and asks for interstitials at its four places.
#include <cstdint>
#include <string>
#include <string_view>

#include "economy/economy.h"
#include "levels/game_screen.h"
#include "levels/main_menu_pages.h"
#include "levels/notice_panels.h"
#include "levels/pause_panel.h"
#include "flow/scene_context.h"
#include "flow/screen_flow.h"
#include "platform/scene.h"
#include "platform/tasks.h"
#include "platform/ui.h"

class BuyPowerupGameplayPanel;
class ChestForAnimation;
class ChestPanel;
class GameStorePanel;
class GiftBoxPanel;
class LevelCompletePanel;
class LevelsPanel;
class SpinPanel;

class InputLock;

// A thin face: each screen and panel is its own component (SceneContext), and the operations
// here delegate to them.
class UiManager : public platform::Component, public ScreenFlow {
 public:
  // The newest screen manager.
  static inline UiManager* instance = nullptr;

  // The components behind the face.
  GameScreen* gameScreen() const { return scene_.gameScreen; }
  MainMenuPages* mainMenu() const { return scene_.mainMenu; }
  PausePanel* pausePanel() const { return scene_.pause; }
  NoticePanels* notices() const { return scene_.notices; }
  SettingPanel* settingsPanel() const { return scene_.settings; }
  LevelsPanel* levelsPanel() const { return scene_.levels; }
  LevelCompletePanel* levelCompletePanel() const { return scene_.levelComplete; }
  BuyPowerupGameplayPanel* buyPowerupGameplayPanel() const { return scene_.boosterPrompt; }
  GameStorePanel* storePanel() const { return scene_.store; }
  GiftBoxPanel* giftBoxPanel() const { return scene_.giftBox; }
  SpinPanel* spinPanel() const { return scene_.spin; }
  ChestPanel* chestBonusPanel() const { return scene_.chest; }
  ChestForAnimation* chestForAnimation() const { return scene_.chestForAnimation; }

  // The scene's pieces, handed over when the scene is built (before Awake).
  void Bind(const SceneContext& scene) { scene_ = scene; }
  const SceneContext& scene() const { return scene_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Screen flow.
  void HomeButton() override;
  void GamePlay();
  void SetPlayButtonClick();
  void ResetLevel() override;
  void ResetLevelSelectedLevel() override;
  void ShowAdOnHomeBtn();
  void OpenPausePanel();
  void ClosePausePanel();
  void BackToGameplayFromPowerup();
  void PlayEndAnimationTrigger();

  // Panels.
  void OpenPanel(platform::GameObject* panel);
  void ClosePanel(platform::GameObject* panel);
  void OpenLevelsPanel();
  void CoseLevelsPanel();
  void OpenChestPanel() override;
  void OpenSpinPanel() override;
  void OpenGiftBoxRewardPanel() override;
  void OpenGiftPanelBtn() override;
  void OpenBuyPowerGameplayPanel(PowerupType type) override;
  void CloseBuyPowerGameplayPanel();
  void OpenEULA(bool open);
  void AceptEULA(bool accept);
  void ShowInAppPopUpPanel();
  void ShowToast(std::string_view message) override;
  void StatsAnimation();
  void PlaySimpleButtonClickSound();
  void PlayClosePanelSound();
  void PressBtnAnimationState();

  // Store navigation (panelPos: x of the store page on the page strip).
  void OpenShop(float panelPos) override;
  void OpenShopPowerUpsFromGameplay(float panelPos) override;
  void OpenShopPowerUp(float panelPos);
  void OpenPowerUpPanel(float panelPos);

  // HUD refresh.
  void UpdateBoosterUI(BoostersType type) override;
  void UpdatePowerButtonsUI() override;
  void UpdateKeysUI() override;
  void UpdateChestClaimBtn() override;
  void UpdateProgressBarRewardBox() override;
  void UpdateSpinClaimBtn() override;
  void UpdateLevelTextUI();
  void UpdateGemsUI() override;
  void UpdateGameplayGemsUI() override;
  void SetStatsText();
  // Everything the HUD shows of the profile, shown again (on each change of the wallet).
  void RefreshHud();
  void SetGemValue(int addGem);
  void AddBoosterText(int n) override;
  void SubtractBoosterText(int n) override;
  bool CountGems(int amount) override;
  void ShowGemsCredited(int amount) override;
  void ShowBoosterCredited(BoostersType type, int count, int price, bool paid, bool flying) override;
  void InitUI();
  void DisableRemoveAdButtons() override;
  void HideRemoveAdPanel() override;
  platform::GameObject* FlyingEffect(BoostersType type) override;
  platform::GameObject* GemsEffect() override;
  platform::GameObject* GemsBackdrop() override;

  // The level-complete card's ways on, the store's choices shown (the controllers do them).
  int CurrentLevel() const override;
  void StoreLevelReached() override;
  void StoreStars(float stars, bool perfect) override;
  void LoadNextLevelAfter(float delay) override;
  void ApplySkinChoice() override;
  void ApplyBackgroundChoice() override;

  // Stuck help.
  void NoMovesLeftHelp() override;
  // The tutorial's screens.
  void HideForTutorial() override;
  void LoadSceneAgain() override;
  void EnableAddTubeAlert(bool enable);
  void EnableNoAddTubeAlert(bool enable);

  // Other.
  void AddEvent(std::string_view newString);
  void StartLevelWriter(bool start);

  // Tap areas of the tubes (every child of containerParent) on or off after 0.1 s.
  platform::Task SetTubesTapArea(bool enable);

 private:
  void EnterGameScreen();
  // The game screen's panels shown and the menu's hidden, the cover and the solver left alone.
  void ShowGameScreenPanels();
  InputLock& Lock();
  SceneContext scene_;
  platform::GameObject* clickobj = nullptr;
  uint64_t tapAreaTask_ = 0;
  uint64_t walletListener_ = 0;
};
