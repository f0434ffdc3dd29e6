#include "levels/level_manager.h"

#include <algorithm>

#include "board/camera_controller.h"
#include "board/container_manager.h"
#include "economy/app_constant.h"
#include "economy/player_info.h"
#include "levels/level_writer_link.h"
#include "levels/game_screen.h"
#include "levels/main_menu_pages.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "services/analytic_events_sort.h"

void LoadActiveSceneAgain() {
  platform::Engine& engine = platform::Engine::Current();
  engine.LoadScene(engine.activeScene()->buildIndex());
}

void LevelManager::Awake() {
  if (LM == nullptr) LM = this;
}

void LevelManager::OnDestroy() {
  // A second instance leaves LM with the first, so its destruction must not clear the pointer.
  if (LM == this) LM = nullptr;
}

void LevelManager::Start() {
  isLevelCompleted = false;
  currentLevel = prefs_table::currentLevel.Get();
  levelsData = &level_writer_link::Catalogue(scene_.run.writer);
  SetLevel();
  if (scene_.camera != nullptr) scene_.camera->UpdateCameraSize();
}

void LevelManager::SetLevel() {
  if (currentLevel < 0) {
    platform::LogWarning("Stored currentLevel " + std::to_string(currentLevel) + " is below 0; playing level 1");
    currentLevel = 0;
  }
  if (currentLevel >= static_cast<int>(levelsData->levels.size())) {
    platform::Log("Game Ended");
    if (catalogueJustDone_ && allLevelsDonePanel != nullptr) allLevelsDonePanel->SetActive(true);
    catalogueJustDone_ = false;
    return;
  }
  catalogueJustDone_ = false;
  ContainerManager* cm = scene_.cm;
  const LevelContainers& level = levelsData->levels[static_cast<size_t>(currentLevel)];
  const int n = currentLevel + 1;
  cm->containerCount = level.containerCount;
  cm->itemCount = level.itemCount;
  cm->items = level.items;
  cm->levelLabel = "Level " + std::to_string(n) + " (catalogue index " + std::to_string(currentLevel) + ")";
  if (!cm->InitLevel()) {
    // Said on the game screen when it is entered (ShowRefusal).
    refusal_ = "Level " + std::to_string(n) + " cannot be played:\n" + cm->refusal;
    return;
  }

  platform::Log("Level Started " + std::to_string(n));
  platform::ProgressionAnalytics().DesignEvent("Level Started " + std::to_string(n), std::nullopt);
  platform::ProgressionAnalytics().ProgressionEvent(platform::ProgressionStatus::Start, "Level " + std::to_string(n));
  if (AnalyticEventsSort* analytics = scene_.run.analytics) analytics->Log_level_start_Event(n);
  SaveProgress();
}

void LevelManager::SaveProgress() { scene_.wallet->Save(); }

bool LevelManager::CheckSortedContainers(int requiredSortedContainer) {
  // The board state decides; the tubes' ticks follow it.
  ContainerManager* cm = scene_.cm;
  cm->ShowSortedTubes();
  if (cm->state.SortedCount() != requiredSortedContainer) return false;
  isLevelCompleted = true;
  PlayState* play = scene_.play;
  if (!play->isTutorialOn) StartCoroutine(LevelCompleteSequence());
  play->isLevelCompleted = true;
  return true;
}

bool LevelManager::CheckSortedContainersAlready(int requiredSortedContainer) {
  int sorted = 0;
  for (const Container* c : scene_.cm->containers) {
    if (c->isSorted) ++sorted;
  }
  if (sorted != requiredSortedContainer) return false;
  if (!scene_.play->isTutorialOn) LoadNextLevel();
  return true;
}

void LevelManager::LoadNextLevel() {
  if (AnalyticEventsSort* analytics = scene_.run.analytics) analytics->Log_level_complete_Event(currentLevel + 1);
  scene_.gameScreen->PlayEndAnimationTrigger();
  Invoke([this] { Advance(); }, 0.3f);
}

void LevelManager::StoreLevelReached() {
  if (storedLevelReached_ >= 0) return;
  const int a = prefs_table::currentLevel.Get();
  if (a >= static_cast<int>(levelsData->levels.size())) return;
  storedLevelReached_ = a + 1;
  prefs_table::currentLevel.Set(a + 1);
  prefs_table::maxLevelsPlayed.Set(std::max(a + 1, prefs_table::maxLevelsPlayed.Get()));
}

void LevelManager::Advance() {
  // Stored already with the level's reward: the advance goes on from the level won.
  int a = storedLevelReached_ >= 0 ? storedLevelReached_ - 1 : prefs_table::currentLevel.Get();
  const int b = prefs_table::maxLevelsPlayed.Get();
  if (a < static_cast<int>(levelsData->levels.size())) {
    a = a + 1;
    const std::string n = std::to_string(a);
    platform::Log("Level Completed " + n);
    platform::ProgressionAnalytics().DesignEvent("Level Completed " + n, std::nullopt);
    platform::ProgressionAnalytics().ProgressionEvent(platform::ProgressionStatus::Complete, "Level " + n);
    prefs_table::currentLevel.Set(a);
    prefs_table::maxLevelsPlayed.Set(std::max(a, b));
    catalogueJustDone_ = a == static_cast<int>(levelsData->levels.size());
    SaveProgress();
    LoadActiveSceneAgain();
  } else {
    prefs_table::currentLevel.Set(0);
    platform::Log("Game Completed");
    platform::ProgressionAnalytics().DesignEvent("Game Completed", std::nullopt);
  }
}

platform::Task LevelManager::LevelCompleteSequence() {
  scene_.gameScreen->PlayEndAnimationTrigger();
  co_await platform::WaitForSeconds{1.0};
  panel_widgets::Show(scene_.mainMenu->GemsBar(), true);
  if (levelCompletepanel != nullptr) levelCompletepanel->SetActive(true);
  prefs_table::InAppPanelPopUp.Set(prefs_table::InAppPanelPopUp.Get() + 1);
}

void LevelManager::ShowRefusal() {
  if (refusal_.empty()) return;
  if (refusedReasonText != nullptr) refusedReasonText->text = refusal_;
  if (levelRefusedPanel != nullptr) levelRefusedPanel->SetActive(true);
}

bool LevelManager::CatalogueDone(const LevelWriter* writer) {
  return prefs_table::currentLevel.Get() >= static_cast<int>(level_writer_link::Catalogue(writer).levels.size());
}

void LevelManager::ReplayFromFirstLevel() {
  prefs_table::currentLevel.Set(0);
  if (InputLock* lock = scene_.inputLock) lock->ReleaseCover();
  LoadActiveSceneAgain();
}
