#pragma once
// What the game scene's components need of each other, handed to them when the scene is built.
// A missing piece is a wiring fault of the scene build: Check logs each one as an error (and
// stops a debug build), and the scene build test fails on it.
#include <string>
#include <vector>

#include "platform/scene.h"

class AdsManagerSort;
class AdsPlacement;
class AnalyticEventsSort;
class AudioManager;
class BuyPowerupGameplayPanel;
class CameraController;
class ChestForAnimation;
class ChestPanel;
class ClaimRewardpanel;
class ContainerManager;
class GameManager;
class GameScreen;
class GameStorePanel;
class GiftBoxPanel;
class InAppReview;
class InputLock;
class LevelCompletePanel;
class LevelManager;
class LevelWriter;
class LevelsPanel;
class MainMenuPages;
class MyIAPManager;
class NoticePanels;
class PausePanel;
class PowerUpManager;
class PuzzuleSolver;
class RemoteConfigSort;
class ScreenFlow;
class SettingPanel;
class SpinPanel;
class TutorialManager;
class UiManager;
class Wallet;
struct Move;
struct PlayerInfo;

// The managers that outlive the scenes, made once by the splash scene and handed to each other
// there; every game scene is handed them too. Any of them may be missing (a test scene without
// the splash), and every reader copes with nullptr.
struct RunManagers {
  AudioManager* audio = nullptr;
  AdsManagerSort* ads = nullptr;
  AdsPlacement* placement = nullptr;
  AnalyticEventsSort* analytics = nullptr;
  RemoteConfigSort* tuning = nullptr;
  InAppReview* review = nullptr;
  MyIAPManager* purchases = nullptr;
  LevelWriter* writer = nullptr;  // the catalogue and the star records of the run
};

// The gameplay controller's state of the play: it owns it (GameManager is one), and the pieces
// below it (the level manager, the boosters, the panels) read and set it through the context,
// so that none of them includes the controller.
struct PlayState {
  PuzzuleSolver* puzzleSolver = nullptr;  // the solver attached to the live board, if any
  bool isTutorialOn = false;
  bool anyRewardPanelOpen = false;  // a reward panel opened over the level-complete card
  bool isLevelCompleted = false;
};

struct SceneContext {
  GameManager* gm = nullptr;
  LevelManager* lm = nullptr;
  ContainerManager* cm = nullptr;
  UiManager* ui = nullptr;
  ScreenFlow* screens = nullptr;  // the screen manager, as the panels see it
  PowerUpManager* powerUps = nullptr;
  InputLock* inputLock = nullptr;
  PlayerInfo* profile = nullptr;  // the gameplay controller's profile, to read
  Wallet* wallet = nullptr;       // the same profile, for every grant, payment and save
  PlayState* play = nullptr;      // the gameplay controller's state of the play
  CameraController* camera = nullptr;
  std::vector<Move>* moves = nullptr;                   // the level attempt's moves (the booster manager's), oldest first
  const platform::Template* newTubeParticle = nullptr;  // the controller's effect on an added tube

  TutorialManager* tutorial = nullptr;  // the scene's tutorial steps
  RunManagers run;                      // the managers that outlive the scene (not checked: a test may have none)

  // The screens and panels, one component each (built by app/content/panels_*.cpp).
  GameScreen* gameScreen = nullptr;
  MainMenuPages* mainMenu = nullptr;
  PausePanel* pause = nullptr;
  LevelCompletePanel* levelComplete = nullptr;
  BuyPowerupGameplayPanel* boosterPrompt = nullptr;
  LevelsPanel* levels = nullptr;
  GameStorePanel* store = nullptr;
  ClaimRewardpanel* claimReward = nullptr;
  GiftBoxPanel* giftBox = nullptr;
  ChestPanel* chest = nullptr;
  SpinPanel* spin = nullptr;
  SettingPanel* settings = nullptr;
  NoticePanels* notices = nullptr;
  ChestForAnimation* chestForAnimation = nullptr;

  // The names of the pieces not handed over.
  std::vector<std::string> Missing() const;
  // Logs every missing piece as an error; a debug build stops on one. True when complete.
  bool Check() const;
};

// A manager that outlives the scenes reaches the loaded game scene through this: the scene's
// build attaches its context, the scene's end detaches it, so between scenes every piece is
// nullptr (a purchase or a video finishing then grants nothing on screen).
class LoadedScene {
 public:
  void Attach(const SceneContext& scene) { scene_ = scene; }
  void Detach() { scene_ = SceneContext{}; }
  const SceneContext& operator*() const { return scene_; }
  const SceneContext* operator->() const { return &scene_; }

 private:
  SceneContext scene_;
};
