#include "levels/level_writer_link.h"

#include "board/container_manager.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "flow/screen_flow.h"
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
  if (loaded->gm != nullptr && loaded->gm->isTutorialOn) return nullptr;
  return loaded->cm != nullptr ? &loaded->cm->state : nullptr;
}

bool LevelWriterKeeper::PlayPuzzleSolverOnClick() {
  GameManager* gm = loaded->gm;
  return gm != nullptr && gm->puzzleSolver != nullptr && gm->puzzleSolver->PlayPuzzleSolverOnClick();
}

void LevelWriterKeeper::LoadNextLevel() {
  if (LevelManager* lm = loaded->lm) lm->LoadNextLevel();
}

void LevelWriterKeeper::ResetLevel() {
  if (ScreenFlow* screens = loaded->screens) screens->ResetLevel();
}

void LevelWriterKeeper::ScheduleRun(float delaySeconds) {
  Invoke([this] { writer_.Run(); }, delaySeconds);
}

namespace level_writer_link {

const LevelsData& Catalogue(const LevelWriter* writer) {
  static const LevelsData empty;
  return writer != nullptr ? writer->levelsData : empty;
}

const StarsLevels& Stars(const LevelWriter* writer) {
  static const StarsLevels empty;
  return writer != nullptr && writer->starsData ? *writer->starsData : empty;
}

void WriteStarsData(LevelWriter* writer, int level, float starsValue) {
  if (writer != nullptr) writer->WriteStarsData(level, starsValue);
}

void WritePerfectLevel(LevelWriter* writer, int level) {
  if (writer != nullptr) writer->WritePerfectLevel(level);
}

bool IsPerfect(const LevelWriter* writer, int level) { return writer != nullptr && writer->IsPerfect(level); }

void StartLevelWriter(LevelWriter* writer, bool start) {
  if (writer != nullptr) {
    writer->StartLevelWriter(start);
  } else {
    platform::Log("No level writer in this run");
  }
}

}  // namespace level_writer_link
