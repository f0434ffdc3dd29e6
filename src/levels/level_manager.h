#pragma once
// Plays the catalogue's levels in order: builds the level due, decides that it is won, runs the
// level-complete sequence and moves on to the next level.
#include "levels/levels_data.h"
#include "levels/scene_context.h"
#include "platform/scene.h"
#include "platform/tasks.h"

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

  // Shown instead of a board when the stored level is past the catalogue's end.
  platform::GameObject* allLevelsDonePanel = nullptr;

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
  int storedLevelReached_ = -1;  // the index StoreLevelReached stored, or -1
};
