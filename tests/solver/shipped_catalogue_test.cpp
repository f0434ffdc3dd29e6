// The catalogue shipped with the game: its curve, every level planned by the game's solver,
// no two levels alike, and what the documented command generates.
#include <gtest/gtest.h>

#include <set>

#include "board/levels_data.h"
#include "platform/data_folder.h"
#include "solver/level_generator.h"
#include "solver/level_rating.h"
#include "solver/solver_board.h"

namespace {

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
  for (const CurveStage& s : stages) {
    for (int k = 0; k < s.levels; ++k, ++i) {
      ASSERT_LT(i, data.levels.size());
      const LevelContainers& l = data.levels[i];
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
  PuzzuleSolver solver(&host);
  std::set<std::string> seen;
  size_t duplicates = 0;
  for (const LevelContainers& l : data.levels) {
    SolverBoard board = BoardOf(l);
    std::string error;
    ASSERT_TRUE(solver_board::IsWellFormed(board, &error)) << "level " << l.levelNumber << ": " << error;
    duplicates += seen.insert(CanonicalBoard(board)).second ? 0 : 1;
    host.board = std::move(board);
    EXPECT_TRUE(solver.PlayPuzzleSolverOnClick()) << "level " << l.levelNumber;
  }
  EXPECT_EQ(duplicates, 0u);
}

TEST(ShippedCatalogue, StartsAsTheDocumentedCommandGeneratesIt) {
  // tubesort-levels generate --count 1000 --seed 1 --out assets/levels/LevelsData.json
  // The whole catalogue takes minutes; its first 120 levels (the teaching levels and the
  // stages up to eight colours) are generated here and compared.
  CurveOptions o;
  o.count = 1000;
  o.seed = 1;
  o.stopAfter = 120;
  LevelsData generated;
  std::string error;
  ASSERT_TRUE(GenerateCurve(o, generated, nullptr, {}, &error)) << error;
  ASSERT_EQ(generated.levels.size(), 120u);
  LevelsData prefix;
  prefix.levels.assign(Shipped().levels.begin(), Shipped().levels.begin() + 120);
  EXPECT_EQ(levels_json::WriteLevelsData(generated), levels_json::WriteLevelsData(prefix));
}

}  // namespace
