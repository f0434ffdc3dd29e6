#pragma once
// Plays the catalogue's levels in order: builds the level due, decides that it is won, runs the
// level-complete sequence and moves on to the next level.
#include <string>

#include "board/levels_data.h"
#include "flow/scene_context.h"
#include "platform/scene.h"
#include "platform/tasks.h"
#include "platform/ui.h"

// Loads the active scene again, by its index: every level attempt is one load of the game scene.
void LoadActiveSceneAgain();

class LevelManager : public platform::Component {
 public:
  static inline LevelManager* LM = nullptr;

  platform::GameObject* levelCompletepanel = nullptr;
  int currentLevel = 0;
  bool isLevelCompleted = false;
  int maxTubesCount = 18;
  // The level writer's catalogue, shared for the run (never copied per scene load).
  const LevelsData* levelsData = &kNoLevels;
  static inline const LevelsData kNoLevels{};

  // Shown instead of a board once, right after the catalogue's last level was left (won or
  // skipped); a later start past the end opens on the menu, whose PLAY starts level 1.
  platform::GameObject* allLevelsDonePanel = nullptr;
  // Shown instead of a board the game refuses, with why in refusedReasonText (a skip and a way
  // home are its buttons).
  platform::GameObject* levelRefusedPanel = nullptr;
  platform::Text* refusedReasonText = nullptr;

  // The scene's pieces, handed over when the scene is built (before Awake).
  void Bind(const SceneContext& scene) { scene_ = scene; }

  void Awake() override;
  void OnDestroy() override;
  // Scene start: the level due is built and the view fitted.
  void Start() override;

  bool CheckSortedContainers(int requiredSortedContainer);
  bool CheckSortedContainersAlready(int requiredSortedContainer);
  void LoadNextLevel();
  platform::Task LevelCompleteSequence();

  // Replays the catalogue from its first level (the button of allLevelsDonePanel).
  void ReplayFromFirstLevel();
  // The game screen is entered: a refused level says why (levelRefusedPanel).
  void ShowRefusal();
  // The stored level is past the catalogue's end: every level is done.
  static bool CatalogueDone(const LevelWriter* writer);
  // A new run: the end-of-catalogue notice is not due.
  static void ResetRun() { catalogueJustDone_ = false; }

  // Stores the level reached by this scene's win (currentLevel and maxLevelsPlayed, as the
  // advance after LoadNextLevel does), once: the level-complete panel calls it inside the commit
  // that pays the level's reward, so a kill never leaves the reward paid and the level due again.
  void StoreLevelReached();

 private:
  // The profile and the preferences written now (a level started or completed).
  void SaveProgress();
  void SetLevel();
  void Advance();
  SceneContext scene_;
  std::string refusal_;  // why this scene's level was refused; empty when it was built
  // The last level change left the catalogue's last level: the next scene shows the notice.
  static inline bool catalogueJustDone_ = false;
  int storedLevelReached_ = -1;  // the index StoreLevelReached stored, or -1
};
