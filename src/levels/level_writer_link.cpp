#include "levels/level_writer_link.h"

#include "board/container_manager.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "levels/screen_flow.h"
#include "platform/log.h"
#include "solver/puzzle_solver.h"

void LevelWriterKeeper::Awake() {
  writer_.levelsTextAsset = levelsTextAsset;
  writer_.SetHost(LevelWriterHost{
      [this] { return Board(); },
      [this] { return PlayPuzzleSolverOnClick(); },
      [this] { LoadNextLevel(); },
      [this] { ResetLevel(); },
      [this](float delaySeconds) { ScheduleRun(delaySeconds); },
  });
  if (!writer_.Start()) {
    platform::Destroy(&gameObject());
    return;
  }
  transform().SetParent(nullptr, true);
  platform::DontDestroyOnLoad(&gameObject());
  sceneLoadedListener_ =
      platform::Engine::Current().AddSceneLoadedListener([this](platform::Scene&) { writer_.OnSceneLoaded(); });
}

void LevelWriterKeeper::OnDestroy() {
  if (sceneLoadedListener_ != 0 && platform::Engine::HasCurrent()) {
    platform::Engine::Current().RemoveSceneLoadedListener(sceneLoadedListener_);
  }
  sceneLoadedListener_ = 0;
  writer_.SetHost({});
}

const BoardState* LevelWriterKeeper::Board() const {
  // A tutorial board is no level: the tool goes on with the first level after it.
  if (GameManager::GM != nullptr && GameManager::GM->isTutorialOn) return nullptr;
  return ContainerManager::CM != nullptr ? &ContainerManager::CM->state : nullptr;
}

bool LevelWriterKeeper::PlayPuzzleSolverOnClick() {
  GameManager* gm = GameManager::GM;
  return gm != nullptr && gm->puzzleSolver != nullptr && gm->puzzleSolver->PlayPuzzleSolverOnClick();
}

void LevelWriterKeeper::LoadNextLevel() {
  if (LevelManager::LM != nullptr) LevelManager::LM->LoadNextLevel();
}

void LevelWriterKeeper::ResetLevel() {
  if (GameManager::GM != nullptr && GameManager::GM->scene().screens != nullptr) GameManager::GM->scene().screens->ResetLevel();
}

void LevelWriterKeeper::ScheduleRun(float delaySeconds) {
  Invoke([this] { writer_.Run(); }, delaySeconds);
}

namespace level_writer_link {

const LevelsData& Catalogue() {
  static const LevelsData empty;
  return LevelWriter::instance != nullptr ? LevelWriter::instance->levelsData : empty;
}

const StarsLevels& Stars() {
  static const StarsLevels empty;
  const LevelWriter* w = LevelWriter::instance;
  return w != nullptr && w->starsData ? *w->starsData : empty;
}

void WriteStarsData(int level, float starsValue) {
  if (LevelWriter::instance != nullptr) LevelWriter::instance->WriteStarsData(level, starsValue);
}

void WritePerfectLevel(int level) {
  if (LevelWriter::instance != nullptr) LevelWriter::instance->WritePerfectLevel(level);
}

bool IsPerfect(int level) { return LevelWriter::instance != nullptr && LevelWriter::instance->IsPerfect(level); }

void StartLevelWriter(bool start) {
  if (LevelWriter::instance != nullptr) {
    LevelWriter::instance->StartLevelWriter(start);
  } else {
    platform::Log("No level writer in this run");
  }
}

}  // namespace level_writer_link
