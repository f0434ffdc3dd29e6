#pragma once
// The game's two scenes: the splash (index 0), which brings up the long-lived managers and goes
// on to the game scene (index 1), rebuilt for every level attempt.
#include <optional>
#include <string>

#include "platform/assets.h"
#include "platform/scene.h"

namespace content {

inline constexpr int kSplashScene = 0;
inline constexpr int kGameScene = 1;

struct GameContentOptions {
  // The shipped level catalogue (JSON text). Empty: the level writer reads "/LevelsData.json"
  // of the data folder, or plays an empty catalogue without one.
  std::string catalogueText;
  // Make up the ball arrangement instead of the catalogue's (ContainerManager setting).
  bool randomizeItemSpawning = false;
  // Above 0: the level writer runs from the first game scene on, dealing at random, and writes
  // the grown catalogue to "/LevelsData.json" of the data folder once it has kept this level.
  int levelWriterTarget = 0;
};

// Starts the level writer on the game scene that loads next: every board from then on is dealt
// at random, each the solver solves is kept as a new level, and the catalogue is written once
// the level numbered `target` is kept.
void StartLevelWriterAt(int target);

// Registers the pictures, sounds and templates of the game and both scenes with `engine`.
void RegisterGameContent(platform::Engine& engine, const GameContentOptions& options = {});

// The text of a level catalogue file, checked to be a catalogue with at least one level; nullopt
// with `error` naming the file and what is wrong with it.
std::optional<std::string> ReadCatalogueFile(const std::string& path, std::string* error);

void BuildSplashScene(platform::Scene& scene);
void BuildGameScene(platform::Scene& scene);

// The shipped catalogue file, in the assets folder found at run time.
inline std::string DefaultCataloguePath() { return platform::AssetPath("levels/LevelsData.json"); }

}  // namespace content
