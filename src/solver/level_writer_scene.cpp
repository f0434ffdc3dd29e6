/*
 * Keeps one level writer alive across scene loads and passes its requests to whichever managers
 * are live at that moment. Awake registers the writer, makes itself the host and listens for scene
 * loads; OnDestroy undoes the last two.
 */
#include "solver/level_writer_scene.h"

#include "board/container_manager.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "levels/ui_manager.h"
#include "platform/log.h"
#include "solver/puzzule_solver.h"

namespace {

constexpr const char* kRunCall = "LevelWriterRun";

}  // namespace

void LevelWriterComponent::Awake() {
  // A refused writer leaves before it becomes a host or listens, so only the first one reacts to
  // scene loads.
  if (!writer.Start()) {
    platform::Destroy(&gameObject());
    return;
  }
  transform().SetParent(nullptr);
  platform::DontDestroyOnLoad(&gameObject());
  writer.SetHost(this);
  sceneLoadedListener_ = platform::Engine::Current().AddSceneLoadedListener([this](platform::Scene&) { writer.OnSceneLoaded(); });
}

void LevelWriterComponent::OnDestroy() {
  // The listener captures `this`, so it must go before the object does. The id is 0 for a refused
  // writer, and the engine may already be gone at shutdown.
  if (sceneLoadedListener_ != 0 && platform::Engine::HasCurrent()) {
    platform::Engine::Current().RemoveSceneLoadedListener(sceneLoadedListener_);
  }
  sceneLoadedListener_ = 0;
  writer.SetHost(nullptr);
}

int LevelWriterComponent::BoardContainerCount() const {
  const ContainerManager* cm = ContainerManager::CM;
  return cm != nullptr ? cm->containerCount : 0;
}

int LevelWriterComponent::BoardItemCount() const {
  const ContainerManager* cm = ContainerManager::CM;
  return cm != nullptr ? cm->itemCount : 0;
}

std::vector<ColorCode> LevelWriterComponent::BoardAvailableItems() const {
  const ContainerManager* cm = ContainerManager::CM;
  return cm != nullptr ? cm->availableItems : std::vector<ColorCode>{};
}

bool LevelWriterComponent::PlayPuzzleSolverOnClick() {
  GameManager* gm = GameManager::GM;
  // Run takes this false as no plan found and asks for a reset.
  if (gm == nullptr || gm->puzzleSolver == nullptr) return false;
  return gm->puzzleSolver->PlayPuzzleSolverOnClick();
}

void LevelWriterComponent::LoadNextLevel() {
  if (LevelManager::LM != nullptr) LevelManager::LM->LoadNextLevel();
}

void LevelWriterComponent::ResetLevel() {
  if (UiManager::instance != nullptr) UiManager::instance->ResetLevel();
}

void LevelWriterComponent::ScheduleRun(float delaySeconds) {
  // Two scene loads within the delay leave one pending Run, timed from the later load.
  CancelInvoke(kRunCall);
  Invoke([this] { writer.Run(); }, delaySeconds, kRunCall);
}
