// Generated catalogues: reproducible from the seed, the ramp's shapes, dealt like the board
// builder deals, and every level kept solved by the game's solver.
#include "solver/level_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "board/levels_data.h"
#include "solver/solver_board.h"

namespace {

GenerateOptions Small(int count, uint64_t seed) {
  GenerateOptions o;
  o.count = count;
  o.seed = seed;
  return o;
}

// Records a failure without stopping, so a caller still gets whatever was generated and its own
// checks run on that.
LevelsData Generate(const GenerateOptions& o) {
  LevelsData out;
  std::string error;
  LevelGenerator generator(o);
  EXPECT_TRUE(generator.Generate(out, {}, &error)) << error;
  return out;
}

// Forty entries hold each of ten colours four times. Sorting both lists and comparing them shows
// that no colour was lost or doubled, and the fixed seed keeps the "order changed" check
// repeatable.
TEST(LevelGenerator, ShuffleIsAPermutation) {
  platform::RandomSource r(7);
  std::vector<ColorCode> list;
  for (int i = 0; i < 40; ++i) list.push_back(static_cast<ColorCode>(i % 10));
  std::vector<ColorCode> shuffled = list;
  ShuffleList(shuffled, r);
  EXPECT_NE(shuffled, list);
  std::sort(shuffled.begin(), shuffled.end());
  std::sort(list.begin(), list.end());
  EXPECT_EQ(shuffled, list);
}

// Tube counts may repeat but never fall. Shapes leave two tubes empty, so 16 tubes carry 14
// colours, except the smallest: 3 tubes carry 2 colours and leave one empty.
TEST(LevelGenerator, RampRisesFromFirstToLastTubeCount) {
  for (int count : {1, 10, 14, 1000, 5000}) {
    GenerateOptions o = Small(count, 1);
    int previous = 0;
    for (int i = 0; i < count; ++i) {
      const LevelShape s = RampShape(i, o);
      EXPECT_GE(s.containerCount, previous) << count << " " << i;
      previous = s.containerCount;
      EXPECT_EQ(s.itemCount, s.containerCount == 3 ? 2 : s.containerCount - 2);
    }
    EXPECT_EQ(RampShape(0, o).containerCount, 3);
    // Going from 3 to 16 tubes takes 14 different counts, so shorter catalogues are not required
    // to reach the top.
    if (count >= 14) {
      EXPECT_EQ(RampShape(count - 1, o).containerCount, 16);
    }
  }
  // Explicit tubes and colours replace the ramp whatever the level's index.
  GenerateOptions fixed = Small(5, 1);
  fixed.tubes = 9;
  fixed.colours = 8;
  EXPECT_EQ(RampShape(3, fixed).containerCount, 9);
  EXPECT_EQ(RampShape(3, fixed).itemCount, 8);
}

TEST(LevelGenerator, SameSeedSameCatalogueAndEveryLevelSolved) {
  const GenerateOptions o = Small(120, 5);
  const LevelsData a = Generate(o);
  const LevelsData b = Generate(o);
  EXPECT_EQ(levels_json::WriteLevelsData(a), levels_json::WriteLevelsData(b));
  // A neighbouring seed must give other levels; without this, a generator that ignored its seed
  // would pass the check above.
  EXPECT_NE(levels_json::WriteLevelsData(a), levels_json::WriteLevelsData(Generate(Small(120, 6))));

  ASSERT_EQ(a.levels.size(), 120u);
  SnapshotSolverHost host;
  PuzzuleSolver solver(&host);
  // One solver serves all the levels: it reads its position through the host, so swapping
  // host.board is enough to give it the next one.
  for (size_t i = 0; i < a.levels.size(); ++i) {
    const LevelContainers& l = a.levels[i];
    EXPECT_EQ(l.levelNumber, static_cast<int>(i) + 1);
    // Only the filled tubes are stored: a level with 3 colours and capacity 4 would list 12 balls,
    // and its empty tubes appear just in containerCount.
    EXPECT_EQ(l.items.size(), static_cast<size_t>(l.itemCount * o.capacity));
    std::string error;
    auto board = solver_board::BoardFromLevel(l, o.capacity, &error);
    ASSERT_TRUE(board) << error;
    EXPECT_TRUE(solver_board::IsWellFormed(*board, &error)) << error;
    host.board = *board;
    EXPECT_TRUE(solver.PlayPuzzleSolverOnClick()) << "level " << l.levelNumber;
  }
}

TEST(LevelGenerator, NumbersFollowTheCatalogueAndOptionsAreChecked) {
  LevelsData out;
  // A single level numbered 41 separates the two possible rules: numbering by position would give
  // 2, following the last number gives 42.
  out.levels.push_back(LevelContainers{41, 0, 3, 2, {}});
  LevelGenerator generator(Small(1, 1));
  std::string error;
  ASSERT_TRUE(generator.AddLevel(LevelShape{5, 3}, out, nullptr, &error)) << error;
  EXPECT_EQ(out.levels.back().levelNumber, 42);
  EXPECT_EQ(NextLevelNumber(LevelsData{}), 1);

  struct Case {
    const char* name;
    GenerateOptions o;
  };
  // Each case spoils one setting of otherwise valid options, so a rejection points at that rule.
  // Six tubes with six colours, for instance, leave no tube to move through.
  std::vector<Case> bad;
  bad.push_back({"no levels", Small(0, 1)});
  bad.push_back({"capacity 1", Small(1, 1)});
  bad.back().o.capacity = 1;
  bad.push_back({"one colour", Small(1, 1)});
  bad.back().o.colours = 1;
  bad.push_back({"no empty tube", Small(1, 1)});
  bad.back().o.tubes = 6;
  bad.back().o.colours = 6;
  bad.push_back({"ramp upside down", Small(1, 1)});
  bad.back().o.minTubes = 10;
  bad.back().o.maxTubes = 5;
  for (const Case& c : bad) EXPECT_FALSE(ValidateGenerateOptions(c.o, &error)) << c.name;
}

TEST(LevelGenerator, GivesUpAfterTheDealLimit) {
  // The fixed seed makes the three deals the same on each run, so the outcome does not vary.
  GenerateOptions o = Small(1, 3);
  o.tubes = 18;
  o.colours = 17;  // one spare tube: hardly ever solved within the budget
  o.budget = 0;
  o.maxDealsPerLevel = 3;
  LevelsData out;
  std::string error;
  LevelGenerator generator(o);
  EXPECT_FALSE(generator.Generate(out, {}, &error));
  EXPECT_NE(error.find("no deal"), std::string::npos) << error;
}

}  // namespace
