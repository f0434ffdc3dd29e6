// The catalogue shipped with the game: its curve, every level planned by the game's solver,
// no two levels alike, and what the documented command generates.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/levels_data.h"
#include "platform/data_folder.h"
#include "solver/level_generator.h"
#include "solver/level_rating.h"
#include "solver/solver_board.h"

namespace {

// Read once, on first use, and shared by the tests. A failed read is reported in the test that
// triggers it, and an empty catalogue is returned. EXPECT is used because ASSERT cannot leave a
// function that returns a value.
const LevelsData& Shipped() {
  static const LevelsData data = [] {
    const std::string path = std::string(TUBESORT_ASSETS_DIR) + "/levels/LevelsData.json";
    const auto text = platform::ReadWholeFile(path);
    EXPECT_TRUE(text.has_value()) << path;
    std::string error;
    auto d = levels_json::ReadLevelsData(text.value_or(""), &error);
    EXPECT_TRUE(d.has_value()) << error;
    return d.value_or(LevelsData{});
  }();
  return data;
}

// Fills tubes of capacity 4. A refused level is reported with its number and yields an empty
// board, so the caller carries on.
SolverBoard BoardOf(const LevelContainers& l) {
  std::string error;
  auto board = solver_board::BoardFromLevel(l, 4, &error);
  EXPECT_TRUE(board) << "level " << l.levelNumber << ": " << error;
  return board.value_or(SolverBoard{});
}

TEST(ShippedCatalogue, FollowsTheCurveFromThreeToEighteenTubes) {
  const LevelsData& data = Shipped();
  ASSERT_GE(data.levels.size(), 1000u);
  const std::vector<CurveStage> stages = CurveStages(static_cast<int>(data.levels.size()));
  size_t i = 0;
  // i runs on across the stages while k restarts in each, so every stage is checked against its
  // own slice of the catalogue.
  for (const CurveStage& s : stages) {
    for (int k = 0; k < s.levels; ++k, ++i) {
      // Stops before indexing past the end when the stages add up to more levels than there are;
      // the check after the loops catches too few.
      ASSERT_LT(i, data.levels.size());
      const LevelContainers& l = data.levels[i];
      // Level numbers start at 1, so index 0 holds level 1.
      EXPECT_EQ(l.levelNumber, static_cast<int>(i) + 1);
      EXPECT_EQ(l.containerCount, s.tubes) << "level " << i + 1;
      EXPECT_EQ(l.itemCount, s.colours) << "level " << i + 1;
    }
  }
  EXPECT_EQ(i, data.levels.size());
  EXPECT_EQ(data.levels.front().containerCount, 3);
  EXPECT_EQ(data.levels.front().itemCount, 2);
  EXPECT_EQ(data.levels[2].itemCount, 3);
  EXPECT_TRUE(HasBuriedColour(BoardOf(data.levels[2])));
  EXPECT_EQ(data.levels.back().containerCount, 18);
}

TEST(ShippedCatalogue, EveryLevelIsPlannedByTheGameSolverAndNoTwoAreAlike) {
  const LevelsData& data = Shipped();
  SnapshotSolverHost host;
  // The solver keeps a pointer to the host, so the host is declared first and outlives it. Each
  // level is handed over by replacing host.board.
  PuzzuleSolver solver(&host);
  std::set<std::string> seen;
  size_t duplicates = 0;
  for (const LevelContainers& l : data.levels) {
    SolverBoard board = BoardOf(l);
    std::string error;
    ASSERT_TRUE(solver_board::IsWellFormed(board, &error)) << "level " << l.levelNumber << ": " << error;
    // insert reports false in second for a board already seen, which adds one. This must come
    // before the board is moved into the host.
    duplicates += seen.insert(CanonicalBoard(board)).second ? 0 : 1;
    host.board = std::move(board);
    EXPECT_TRUE(solver.PlayPuzzleSolverOnClick()) << "level " << l.levelNumber;
  }
  EXPECT_EQ(duplicates, 0u);
}

// The published rating table (docs/level-ratings.txt) is what rating the catalogue gives: on a
// spread of its levels, the exact search's optimum, positions expanded, first moves, dead ends
// and the rating itself.
TEST(ShippedCatalogue, RatesAsThePublishedTableSays) {
  const LevelsData& data = Shipped();
  std::ifstream in(std::string(TUBESORT_SOURCE_DIR) + "/docs/level-ratings.txt");
  std::string line;
  std::getline(in, line);  // header
  std::vector<std::string> rows;
  while (std::getline(in, line)) rows.push_back(line);
  ASSERT_EQ(rows.size(), data.levels.size());
  int rated = 0;
  std::vector<size_t> levels;  // every 61st and the last, the hardest
  for (size_t i = 0; i < data.levels.size(); i += 61) levels.push_back(i);
  levels.push_back(data.levels.size() - 1);
  for (const size_t i : levels) {
    const LevelRating r = RateBoard(BoardOf(data.levels[i]));
    std::istringstream cols(rows[i]);
    int level = 0, tubes = 0, colours = 0, optimal = 0, first = 0, dead = 0, optimalFirst = 0;
    size_t positions = 0;
    std::string plans, plan, rating;
    cols >> level >> tubes >> colours >> optimal >> positions >> first >> dead >> optimalFirst >> plans >> plan >> rating;
    ASSERT_EQ(level, static_cast<int>(i) + 1);
    EXPECT_EQ(r.optimalMoves, optimal) << "level " << level;
    EXPECT_EQ(r.positions, positions) << "level " << level;
    EXPECT_EQ(r.firstMoves, first) << "level " << level;
    EXPECT_EQ(r.deadEnds, dead) << "level " << level;
    EXPECT_EQ(r.optimalFirstMoves, optimalFirst) << "level " << level;
    char score[32];
    std::snprintf(score, sizeof score, "%.2f", r.score);
    EXPECT_EQ(score, rating) << "level " << level;
    ++rated;
  }
  EXPECT_GE(rated, 15);
}

TEST(ShippedCatalogue, StartsAsTheDocumentedCommandGeneratesIt) {
  // tubesort-levels generate --count 1000 --seed 1 --out assets/levels/LevelsData.json
  // The whole catalogue takes minutes; its first 120 levels (the teaching levels and the
  // stages up to eight colours) are generated here and compared.
  CurveOptions o;
  // The count stays at the command's 1000 although only 120 levels are made; stopAfter does the
  // cutting.
  o.count = 1000;
  o.seed = 1;
  o.stopAfter = 120;
  LevelsData generated;
  std::string error;
  ASSERT_TRUE(GenerateCurve(o, generated, nullptr, {}, &error)) << error;
  ASSERT_EQ(generated.levels.size(), 120u);
  LevelsData prefix;
  // Copies the first 120 shipped levels so that both sides have the same length.
  prefix.levels.assign(Shipped().levels.begin(), Shipped().levels.begin() + 120);
  // Comparing the written text covers whatever the writer puts out, without a field-by-field
  // check.
  EXPECT_EQ(levels_json::WriteLevelsData(generated), levels_json::WriteLevelsData(prefix));
}

}  // namespace
