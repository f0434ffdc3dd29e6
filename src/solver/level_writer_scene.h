#pragma once
// The level writer in the run: an object that survives scene loads, holds the one LevelWriter
// (catalogue, star records, the in-game tool) and connects the tool to the live game scene.
#include <cstdint>
#include <vector>

#include "platform/scene.h"
#include "solver/level_writer.h"

class LevelWriterComponent : public platform::Component, public LevelWriterHost {
 public:
  LevelWriter writer;

  // The first writer of the run loads the catalogue and the stars, leaves its parent, survives
  // scene loads and listens for them; a later one removes its own object.
  void Awake() override;
  void OnDestroy() override;

  // The live scene: the board registry, the solver of the gameplay controller, the level
  // manager and the screen manager.
  int BoardContainerCount() const override;
  int BoardItemCount() const override;
  std::vector<ColorCode> BoardAvailableItems() const override;
  bool PlayPuzzleSolverOnClick() override;
  void LoadNextLevel() override;
  void ResetLevel() override;
  // A delayed call on this object (game time), replacing one still pending.
  void ScheduleRun(float delaySeconds) override;

 private:
  uint64_t sceneLoadedListener_ = 0;
};
