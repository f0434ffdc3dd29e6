#pragma once
// The game screen and its HUD: level caption, gems, the booster bar with its count badges, the
// stuck-help alerts, the booster shop panel and the floating "+N" text and flying rewards.
#include <vector>

#include "economy/economy.h"
#include "board/input_lock.h"
#include "flow/scene_panel.h"

// A booster button's own display (stock, price or video), refreshed by the game screen.
class BoosterButtonView {
 public:
  virtual ~BoosterButtonView() = default;
  virtual void UpdateButtonUI() = 0;
};

class GameScreen : public ScenePanel {
 public:
  // The screen itself is this component's object; it may carry an Animator with "PlayEnd".
  platform::Text* levelText = nullptr;
  platform::Text* gemsGameplayText = nullptr;
  platform::GameObject* powerUpGameplayBtns = nullptr;  // the booster group; attention Animator
  platform::Button* skipBtn = nullptr;                  // each booster button carries a PowerupButton
  platform::Button* undoBtn = nullptr;
  platform::Button* hintBtn = nullptr;
  platform::Button* addTubeBtn = nullptr;
  // The displays of the skip, undo, hint and extra-tube buttons, in this order.
  std::vector<BoosterButtonView*> boosterButtons;
  platform::Text* skipLevelCountText = nullptr;
  platform::Text* undoCountText = nullptr;
  platform::Text* hintCountText = nullptr;
  platform::Text* addTubeCountText = nullptr;
  platform::GameObject* addTubeAlert = nullptr;
  platform::GameObject* noAddTubeAlert = nullptr;
  platform::GameObject* gameplayPowerupPanel = nullptr;  // the booster shop panel
  platform::Text* animatedText = nullptr;                // floating "+N"; plays once per showing
  platform::GameObject* tip = nullptr;
  // Flying-reward effects: each showing plays once, then the effect hides itself.
  platform::GameObject* gemLerp = nullptr;
  platform::GameObject* hintLerp = nullptr;
  platform::GameObject* undoLerp = nullptr;
  platform::GameObject* skipLevelLerp = nullptr;
  platform::GameObject* extratubeLerp = nullptr;
  // The image behind the gem fly-in, shown through an offer's animation.
  platform::GameObject* gemLerpBackdrop = nullptr;

  bool Shown() const { return gameObject().activeSelf(); }
  void Show(bool shown) { gameObject().SetActive(shown); }
  void PlayEndAnimationTrigger();

  void UpdateBoosterUI(BoostersType type);
  // The effect that flies to a booster's button when it is credited.
  platform::GameObject* FlyingEffect(BoostersType type) const;
  void UpdatePowerButtonsUI();
  // "LEVEL: " and the stored level; past the catalogue's end (catalogueDone) no level number.
  void UpdateLevelTextUI(bool catalogueDone = false);
  void UpdateGameplayGemsUI();
  void AddBoosterText(int n);
  void SubtractBoosterText(int n);

  // The stuck-help alerts: each holds the tubes for itself only and locks the boosters it names.
  void EnableAddTubeAlert(bool enable);
  void EnableNoAddTubeAlert(bool enable);
  // The add-tube alert when a tube can still be added (stock left, room on the board), else the other.
  void NoMovesLeftHelp(int containerCount, int maxTubesCount);

 private:
  void ShowAlert(platform::GameObject* alert, LockReason reason, const char* logLine, bool enable);
};
