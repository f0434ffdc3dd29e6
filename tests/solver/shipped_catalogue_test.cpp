// The catalogue shipped with the game: its shape, and every level solved by the game's
// solver within its budget.
#include <gtest/gtest.h>

#include "levels/levels_data.h"
#include "platform/data_folder.h"
#include "solver/level_generator.h"
#include "solver/solver_board.h"

namespace {

LevelsData Shipped() {
  const std::string path = std::string(TUBESORT_ASSETS_DIR) + "/levels/LevelsData.json";
  const auto text = platform::ReadWholeFile(path);
  EXPECT_TRUE(text.has_value()) << path;
  std::string error;
  auto data = levels_json::ReadLevelsData(text.value_or(""), &error);
  EXPECT_TRUE(data.has_value()) << error;
  return data.value_or(LevelsData{});
}

TEST(ShippedCatalogue, RisesFromThreeToSixteenTubesNumberedInOrder) {
  const LevelsData data = Shipped();
  ASSERT_GE(data.levels.size(), 1000u);
  int previous = 0;
  size_t twoSpare = 0;
  for (size_t i = 0; i < data.levels.size(); ++i) {
    const LevelContainers& l = data.levels[i];
    EXPECT_EQ(l.levelNumber, static_cast<int>(i) + 1);
    EXPECT_GE(l.containerCount, previous);
    previous = l.containerCount;
    if (l.containerCount - l.itemCount == 2) ++twoSpare;
  }
  EXPECT_EQ(data.levels.front().containerCount, 3);
  EXPECT_EQ(data.levels.back().containerCount, 16);
  EXPECT_GT(twoSpare * 10, data.levels.size() * 9);
}

TEST(ShippedCatalogue, EveryLevelIsSolvedByTheGameSolver) {
  const LevelsData data = Shipped();
  SnapshotSolverHost host;
  PuzzuleSolver solver(&host);
  for (const LevelContainers& l : data.levels) {
    std::string error;
    auto board = solver_board::BoardFromLevel(l, 4, &error);
    ASSERT_TRUE(board) << "level " << l.levelNumber << ": " << error;
    ASSERT_TRUE(solver_board::IsWellFormed(*board, &error)) << "level " << l.levelNumber << ": " << error;
    host.board = std::move(*board);
    EXPECT_TRUE(solver.PlayPuzzleSolverOnClick()) << "level " << l.levelNumber;
  }
}

TEST(ShippedCatalogue, IsWhatTheDocumentedCommandGenerates) {
  // tubesort-levels generate --count 1000 --seed 1 --out assets/levels/LevelsData.json
  GenerateOptions o;
  o.count = 1000;
  o.seed = 1;
  LevelsData generated;
  std::string error;
  LevelGenerator generator(o);
  ASSERT_TRUE(generator.Generate(generated, {}, &error)) << error;
  EXPECT_EQ(levels_json::WriteLevelsData(generated), levels_json::WriteLevelsData(Shipped()));
}

}  // namespace
