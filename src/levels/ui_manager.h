#pragma once
// The screens of the game scene: the main menu (a page strip and a bottom bar), the game screen
// with its HUD, and the panels over them. Gates the tube taps while something covers the board,
// refreshes the HUD from the profile and asks for interstitials at its four places.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "economy/economy.h"
#include "levels/scene_context.h"
#include "platform/scene.h"
#include "platform/tasks.h"
#include "platform/ui.h"

class BuyPowerupGameplayPanel;
class InputLock;
struct PlayerInfo;
class ChestForAnimation;
class ChestPanel;
class GameStorePanel;
class GiftBoxPanel;
class LevelCompletePanel;
class LevelsPanel;
class MainMenuBottomPanel;
class NumberCounter;
class SpinPanel;
class Toast;
enum class PowerupType : int32_t;

class UiManager : public platform::Component {
 public:
  // The newest screen manager.
  static inline UiManager* instance = nullptr;

  // Screens and panels.
  platform::GameObject* gameplayPanel = nullptr;  // may carry an Animator with the trigger "PlayEnd"
  platform::GameObject* menuPanelScroll = nullptr;
  platform::GameObject* mainMenuBottomPanel = nullptr;
  MainMenuBottomPanel* bottomUiButtons = nullptr;
  platform::GameObject* pausePanel = nullptr;
  platform::GameObject* settingsPanel = nullptr;
  LevelsPanel* levelsPanel = nullptr;
  platform::GameObject* statsPanel = nullptr;
  platform::GameObject* eulaPanel = nullptr;
  platform::GameObject* removeAdPanel = nullptr;
  GiftBoxPanel* giftBoxPanel = nullptr;
  SpinPanel* spinPanel = nullptr;
  ChestPanel* chestBonusPanel = nullptr;
  LevelCompletePanel* levelCompletePanel = nullptr;
  GameStorePanel* storePanel = nullptr;
  BuyPowerupGameplayPanel* buyPowerupGameplayPanel = nullptr;
  platform::GameObject* gameplayPowerupPanel = nullptr;
  std::vector<platform::GameObject*> popUpInAppPanels;
  Toast* toast = nullptr;
  ChestForAnimation* chestForAnimation = nullptr;
  platform::GameObject* addTubeAlert = nullptr;
  platform::GameObject* noAddTubeAlert = nullptr;
  platform::GameObject* tip = nullptr;
  platform::GameObject* backToGameplay = nullptr;
  platform::ScrollRect* shopScroller = nullptr;

  // Buttons. The spin, gift-box and chest buttons each sit under an object with an attention
  // Animator (switched on and off through its enabled flag).
  platform::Button* spinBtn = nullptr;
  platform::Button* giftBoxBtn = nullptr;
  platform::Button* chestBtn = nullptr;
  platform::Button* skipBtn = nullptr;    // each booster button carries a PowerupButton
  platform::Button* undoBtn = nullptr;
  platform::Button* hintBtn = nullptr;
  platform::Button* addTubeBtn = nullptr;
  std::vector<platform::Button*> removeAdButtons;
  platform::Button* mainMenuHomeBtn = nullptr;
  platform::Button* shopBtn = nullptr;
  platform::Button* storeBtn = nullptr;
  platform::Button* powerUpPanelBtn = nullptr;
  platform::GameObject* powerUpGameplayBtns = nullptr;  // the booster group; attention Animator

  // Texts.
  platform::Text* levelText = nullptr;
  platform::Text* gemsText = nullptr;  // its parent is the gems bar
  platform::Text* gemsGameplayText = nullptr;
  platform::Text* coinText = nullptr;
  platform::Text* skipLevelCountText = nullptr;
  platform::Text* undoCountText = nullptr;
  platform::Text* hintCountText = nullptr;
  platform::Text* addTubeCountText = nullptr;
  platform::Text* rewardProgressText = nullptr;
  platform::Text* spinClaimText = nullptr;
  platform::Text* ChestClaimText = nullptr;
  platform::Text* statsLevelText = nullptr;
  platform::Text* gemsStatsText = nullptr;
  platform::Text* hintText = nullptr;
  platform::Text* undoText = nullptr;
  platform::Text* skipLeveText = nullptr;
  platform::Text* AddTubeText = nullptr;
  platform::Text* animatedText = nullptr;  // floating "+N"; plays once per showing, then hides

  // Others.
  NumberCounter* tickerCounter = nullptr;
  platform::Image* rewardProgressBar = nullptr;
  std::vector<platform::Image*> menuChesskeyesImages;
  // Flying-reward effects: each showing plays once, then the effect hides itself.
  platform::GameObject* gemLerp = nullptr;
  platform::GameObject* hintLerp = nullptr;
  platform::GameObject* undoLerp = nullptr;
  platform::GameObject* skipLevelLerp = nullptr;
  platform::GameObject* extratubeLerp = nullptr;

  // The scene's pieces, handed over when the scene is built (before Awake).
  void Bind(const SceneContext& scene) { scene_ = scene; }
  const SceneContext& scene() const { return scene_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Screen flow.
  void HomeButton();
  void GamePlay();
  void SetPlayButtonClick();
  void ResetLevel();
  void ResetLevelSelectedLevel();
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
  void OpenChestPanel();
  void OpenSpinPanel();
  void OpenGiftBoxRewardPanel();
  void OpenGiftPanelBtn();
  void OpenBuyPowerGameplayPanel(PowerupType type);
  void CloseBuyPowerGameplayPanel();
  void OpenEULA(bool open);
  void AceptEULA(bool accept);
  void ShowInAppPopUpPanel();
  void ShowToast(std::string_view message);
  void StatsAnimation();
  void PlaySimpleButtonClickSound();
  void PlayClosePanelSound();
  void PressBtnAnimationState();

  // Store navigation (panelPos: x of the store page on the page strip).
  void OpenShop(float panelPos);
  void OpenShopPowerUpsFromGameplay(float panelPos);
  void OpenShopPowerUp(float panelPos);
  void OpenPowerUpPanel(float panelPos);

  // HUD refresh.
  void UpdateBoosterUI(BoostersType type);
  void UpdatePowerButtonsUI();
  void UpdateKeysUI();
  void UpdateChestClaimBtn();
  void UpdateProgressBarRewardBox();
  void UpdateSpinClaimBtn();
  void UpdateLevelTextUI();
  void UpdateGemsUI();
  void UpdateGameplayGemsUI();
  void SetStatsText();
  void SetGemValue(int addGem);
  void AddBoosterText(int n);
  void SubtractBoosterText(int n);
  void InitUI();
  void DisableRemoveAdButtons();

  // Stuck help.
  void NoMovesLeftHelp();
  void EnableAddTubeAlert(bool enable);
  void EnableNoAddTubeAlert(bool enable);

  // Other.
  void AddEvent(std::string_view newString);
  void StartLevelWriter(bool start);

  // Switches the attention Animator of `object` (or of its nearest holder above) on or off.
  static void SetAttentionAnimation(platform::GameObject* object, bool on);
  // Page strip positions of the main menu's pages.
  static constexpr float kHomePagePos = 0.0f;
  static constexpr float kLevelsPagePos = -1085.0f;
  static constexpr float kStorePagePos = -2170.0f;
  static constexpr int kStoreBottomButton = 4;

  // Tap areas of the tubes (every child of containerParent) on or off after 0.1 s.
  platform::Task SetTubesTapArea(bool enable);

 private:
  void EnterGameScreen();
  // The game screen's panels shown and the menu's hidden, the cover and the solver left alone.
  void ShowGameScreenPanels();
  void MovePageStrip(float panelPos);
  // The bottom bar's store button marked and the bar's strip moved to panelPos.
  void MarkStoreTab(float panelPos);
  void AnimateShopScroller(float from, float to, float duration);
  InputLock& Lock();
  PlayerInfo* Profile() const;
  int CurrencyCount(CurrencyType type) const;
  SceneContext scene_;
  platform::GameObject* clickobj = nullptr;
  uint64_t tapAreaTask_ = 0;
};
