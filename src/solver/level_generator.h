#pragma once
// Level catalogues for content work: deal random boards the way the board builder deals
// them (each colour fills one tube's worth of balls, shuffled, poured into the first tubes)
// and keep each deal the game's solver solves within its budget, as the in-game level writer
// does. Reproducible from a seed on every platform.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/level_records.h"
#include "platform/random.h"
#include "solver/level_rating.h"
#include "solver/solver_board.h"

struct LevelShape {
  int containerCount = 0;
  int itemCount = 0;
};

struct GenerateOptions {
  int count = 1000;
  uint64_t seed = 1;
  int capacity = 4;
  int minTubes = 3;  // the ramp's first and last tube counts
  int maxTubes = 16;
  int tubes = 0;    // a fixed tube count instead of the ramp (0: ramp)
  int colours = 0;  // a fixed colour count (0: tubes - emptyTubes, kept within 2..tubes-1)
  int emptyTubes = 2;
  int32_t budget = 200;  // the solver's expansion budget (stopSearchingTime)
  int64_t maxDealsPerLevel = 1'000'000;
  int firstLevelNumber = 1;
};

struct GeneratedLevelInfo {
  int64_t deals = 0;  // boards dealt until one was kept
  int planMoves = 0;  // the solver's plan for the kept board
  int expansions = 0;
};

bool ValidateGenerateOptions(const GenerateOptions& options, std::string* error);

// The shape of level `index` (0-based) of `options.count`: the tube count rises from
// minTubes to maxTubes, more levels going to the larger boards.
LevelShape RampShape(int index, const GenerateOptions& options);

// The board builder's shuffle: for each index, swap with a uniform pick from index to the end.
void ShuffleList(std::vector<ColorCode>& list, platform::RandomSource& random);

class LevelGenerator {
 public:
  explicit LevelGenerator(const GenerateOptions& options);

  // Deals boards of `shape` until the solver finds a plan and appends that level to `out`
  // (numbered after its last level). False with the reason when maxDealsPerLevel is reached.
  bool AddLevel(LevelShape shape, LevelsData& out, GeneratedLevelInfo* info, std::string* error);

  // Deals one board of `shape` the game's solver plans (its colours in `items`, filling order),
  // or false after maxDealsPerLevel deals.
  bool Deal(LevelShape shape, std::vector<ColorCode>& items, int64_t* deals);

  // The whole catalogue of options.count levels. `progress` (may be empty) is told after
  // each level kept.
  bool Generate(LevelsData& out, const std::function<void(int kept, const GeneratedLevelInfo&)>& progress, std::string* error);

 private:
  GenerateOptions options_;
  platform::RandomSource random_;
  SnapshotSolverHost host_;
  PuzzuleSolver solver_;
  std::vector<ColorCode> items_;
};

// The level number after a catalogue's last (1 for an empty catalogue).
int NextLevelNumber(const LevelsData& catalogue);

// The difficulty curve of a generated catalogue: stages of one shape each, in play order.
// Two teaching levels of two colours (pouring into an empty tube), two of three (freeing a
// buried colour), then more colours with two spare tubes, a stage with one spare tube after
// each of the smaller sizes, and last the full board with ever harder deals.
struct CurveStage {
  int tubes = 0;
  int colours = 0;
  int levels = 0;
};
std::vector<CurveStage> CurveStages(int count);

// Where in its stage's range of ratings level `index` of a stage of `levels` goes (0 the
// easiest candidate, 1 the hardest): rising through the stage, a hard level every fifth and a
// breather after it.
double CurveQuantile(int index, int levels, bool lastStage);

// A colour none of whose balls lies on top of a tube: the player has to dig it out.
bool HasBuriedColour(const SolverBoard& board);

// A catalogue that follows CurveStages: for each level `candidates` deals the game's solver
// plans, none equal to an earlier level up to colours and tube order, rated by RateBoard; the
// one at the level's quantile is kept. `ratings` (may be null) gets each kept level's rating.
struct CurveOptions {
  int count = 1000;
  uint64_t seed = 1;
  int candidates = 6;
  int capacity = 4;
  int32_t budget = 200;
  int64_t maxDealsPerLevel = 1'000'000;
  int stopAfter = 0;  // stop after this many levels (0: all): a prefix of the same catalogue
};
bool GenerateCurve(const CurveOptions& options, LevelsData& out, std::vector<LevelRating>* ratings,
                   const std::function<void(int kept)>& progress, std::string* error);
