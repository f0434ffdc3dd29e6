#pragma once
// The level writer of the run, as a scene object that survives scene loads: it keeps the
// catalogue and the star records for the whole run and runs the in-game tool on the boards the
// level manager builds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/levels_data.h"
#include "flow/scene_context.h"
#include "platform/scene.h"
#include "solver/level_writer.h"

class LevelWriterKeeper : public platform::Component {
 public:
  // The shipped catalogue (JSON text); set before the object comes to life.
  std::optional<std::string> levelsTextAsset;

  LevelWriter& writer() { return writer_; }
  // The loaded game scene the tool plays on (attached by the scene's build).
  LoadedScene loaded;

  void Awake() override;
  void OnDestroy() override;

  // The writer's steps on the game scene (its host).
  const BoardState* Board() const;
  bool PlayPuzzleSolverOnClick();
  void LoadNextLevel();
  void ResetLevel();
  void ScheduleRun(float delaySeconds);

 private:
  LevelWriter writer_;
  uint64_t sceneLoadedListener_ = 0;
};

namespace level_writer_link {

// `levelsData` / `starsData` of the run's writer (empty records without one).
const LevelsData& Catalogue(const LevelWriter* writer);
const StarsLevels& Stars(const LevelWriter* writer);
// WriteStarsData and StartLevelWriter of the run's writer (nothing without one).
void WriteStarsData(LevelWriter* writer, int level, float starsValue);
void StartLevelWriter(LevelWriter* writer, bool start);
// The levels won in the least possible moves, kept by the run's writer.
void WritePerfectLevel(LevelWriter* writer, int level);
bool IsPerfect(const LevelWriter* writer, int level);

}  // namespace level_writer_link
