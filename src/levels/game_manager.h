#pragma once
// The controller of the game scene: holds the profile and the scene's managers, chooses between
// the tutorial and a level, runs the moves counter and the play-time counter, applies the chosen
// skin and background, and leads from the level-complete panel to the next level.
#include <cstdint>
#include <vector>

#include "board/color_manager.h"
#include "economy/player_info.h"
#include "economy/wallet.h"
#include "flow/scene_context.h"
#include "platform/scene.h"
#include "platform/ui.h"

class CameraController;
class ContainerPosList;
class LevelManager;
class PowerUpManager;
class PuzzuleSolver;
class SetBackground;

class GameManager : public platform::Component, public PlayState {
 public:
  static inline GameManager* GM = nullptr;
  // The state of the play (the solver, the tutorial, the win, a reward panel open) is the
  // PlayState base, handed to the pieces below through the scene context.

  PlayerInfo playerInfo;
  // The door to playerInfo for grants, payments and the HUD (handed over in the scene context).
  Wallet wallet{&playerInfo};
  CameraController* cameraController = nullptr;
  SetBackground* setBG = nullptr;
  platform::Text* movesText = nullptr;
  ColorManager colorManager;
  PowerUpManager* powerUpManager = nullptr;
  platform::Button* watchAdButton = nullptr;
  platform::Template newTubeParticle;
  ContainerPosList* ListOfContainerPositions = nullptr;
  LevelManager* levelManager = nullptr;
  platform::GameObject* tutorialManager = nullptr;
  bool showAd = false;
  bool playButtonClicked = false;
  float adTimer = 0;

  // The scene's pieces, handed over when the scene is built (before Awake).
  void Bind(const SceneContext& scene) { scene_ = scene; }
  const SceneContext& scene() const { return scene_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ApplySelectedSkinItem();
  void ApplySelectedBackground();
  void GotoShopPowerUpPanel();
  void CloseShopPanel();
  void NextSceneLoad(float delaytime);

  // Booster handlers, bound to the four booster buttons (game_manager_boosters.cpp).
  void AddTube();
  void SkipLevel();
  void UndoMove();
  void Hint();
  // Undo and hint taps made while a move ran wait for its end: the move is over, so they are
  // taken now, in the order they were made (the board's flow calls this).
  void RunBoostersWaitingForTheMove();

  // "MOVES " + moves made + " / " + the solver's bestMoves.
  void UpdateMovesText();
  // The moves made in this level attempt.
  int MovesMade() const;

  // A new run (a fresh process, or the next test in one): no reward panel left open.
  static void ResetRun() { rewardPanelOpenAtLastSceneEnd_ = false; }

 private:
  SceneContext scene_;
  // Undo or hint taps made during the running move, oldest first.
  std::vector<void (GameManager::*)()> waitingForTheMove_;
  void OnGameSceneLoaded();
  uint64_t sceneLoadedListener_ = 0;
  // anyRewardPanelOpen of the controller of the scene that ended last.
  static inline bool rewardPanelOpenAtLastSceneEnd_ = false;
};
