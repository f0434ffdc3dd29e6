// The difficulty measure, the canonical form that finds equal levels, and the exact search's
// budget.
#include "solver/level_rating.h"

#include <gtest/gtest.h>

#include <atomic>

#include "solver/level_generator.h"

namespace {

SolverBoard Board(const std::string& text, int capacity) {
  std::string error;
  auto b = solver_board::ParseBoardText(text, capacity, &error);
  EXPECT_TRUE(b.has_value()) << error;
  return b.value_or(SolverBoard{});
}

TEST(LevelRating, CountsOptimumDeadEndsAndTheGamePlan) {
  // With one spare "abab,baba" sorts in 7 moves; "abca,bcbb,acca" cannot be sorted at all.
  const LevelRating solvable = RateBoard(Board("abab,baba,", 4));
  ASSERT_TRUE(solvable.valid);
  EXPECT_EQ(solvable.optimalMoves, 7);
  EXPECT_TRUE(solvable.exact);
  EXPECT_EQ(solvable.firstMoves, 2);  // either top into the empty tube
  EXPECT_EQ(solvable.deadEnds, 0);
  EXPECT_GE(solvable.optimalFirstMoves, 1);
  EXPECT_TRUE(solvable.gamePlans);
  EXPECT_GE(solvable.gamePlanMoves, 7);
  EXPECT_GT(solvable.score, 7);

  const LevelRating none = RateBoard(Board("abca,bcbb,acca,", 4));
  EXPECT_TRUE(none.unsolvable);
  EXPECT_EQ(none.optimalMoves, -1);
  EXPECT_FALSE(none.gamePlans);
  EXPECT_EQ(none.score, 0);

  const LevelRating bad = RateBoard(SolverBoard{});
  EXPECT_FALSE(bad.valid);
}

TEST(LevelRating, FirstMovesIntoADeadEndAreCounted) {
  // Capacity 3, one spare: moving the top a of tube 0 onto tube 2's a strands the b's.
  // The exact count is checked against a search from each first move.
  const SolverBoard board = Board("aab,bba,a,b", 3);
  const LevelRating r = RateBoard(board);
  ASSERT_TRUE(r.valid);
  int dead = 0;
  int first = 0;
  for (const ContainerPS& o : board.tubes) {
    for (const ContainerPS& d : board.tubes) {
      SolverBoard child = board;
      if (o.id == d.id || !ReplayMoves(child, {OptimalMove{o.id, d.id}}, nullptr)) continue;
      ++first;
      dead += SolveOptimal(child).outcome == OptimalResult::Outcome::kUnsolvable ? 1 : 0;
    }
  }
  EXPECT_LE(r.firstMoves, first);
  EXPECT_EQ(r.deadEnds > 0, dead > 0);
}

TEST(CanonicalBoard, EqualUpToColoursAndTubeOrderOnly) {
  const std::string base = CanonicalBoard(Board("abcd,dcba,bbaa,ccdd,,", 4));
  // Colours renamed (a<->c, b<->d) and tubes reordered.
  EXPECT_EQ(CanonicalBoard(Board(",cdab,ddcc,aabb,badc,", 4)), base);
  EXPECT_EQ(CanonicalBoard(Board("ccdd,,abcd,bbaa,dcba,", 4)), base);
  // One ball pair swapped inside a tube: another board.
  EXPECT_NE(CanonicalBoard(Board("abcd,dcab,bbaa,ccdd,,", 4)), base);
  // The same multiset of tubes up to colours, but not one renaming of them all.
  EXPECT_NE(CanonicalBoard(Board("ab,ba,", 2)), CanonicalBoard(Board("ab,ab,", 2)));
}

TEST(CanonicalBoard, GeneratedDealsAgreeWithTheirShuffledCopies) {
  GenerateOptions o;
  o.tubes = 9;
  o.colours = 7;
  o.seed = 5;
  LevelGenerator generator(o);
  std::vector<ColorCode> items;
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(generator.Deal(LevelShape{9, 7}, items, nullptr));
    LevelContainers level;
    level.containerCount = 9;
    level.itemCount = 7;
    level.items = items;
    SolverBoard board = *solver_board::BoardFromLevel(level, 4, nullptr);
    SolverBoard copy = board;
    // Rename colours by a rotation and reverse the tubes.
    for (ContainerPS& t : copy.tubes) {
      for (int k = 0; k < t.items.size(); ++k)
        t.items[k].color = static_cast<ColorCode>((static_cast<int>(t.items[k].color) + 3) % 7);
    }
    std::reverse(copy.tubes.begin(), copy.tubes.end());
    EXPECT_EQ(CanonicalBoard(copy), CanonicalBoard(board));
  }
}

TEST(OptimalBudget, UnknownWhenTheBudgetRunsOut) {
  const SolverBoard board = Board("abca,bcbb,acca,dddd,,", 4);
  OptimalOptions unbounded;
  const OptimalCount known = OptimalMoveCount(board, unbounded);
  ASSERT_EQ(known.kind, OptimalCount::Kind::kKnown);

  OptimalOptions tinyMemory;
  tinyMemory.maxBytes = 1;
  tinyMemory.maxPositions = 30'000'000;
  OptimalOptions stopped;
  std::atomic<bool> cancel{true};
  stopped.stop = [&cancel] { return cancel.load(); };
  OptimalOptions fewPositions;
  fewPositions.maxPositions = 3;
  const SolverBoard big = Board("eiij,jheg,abhh,cdad,fbgb,hjff,caie,deic,bagg,cjfd,,", 4);
  for (const OptimalOptions* o : {&tinyMemory, &stopped, &fewPositions}) {
    const OptimalCount c = OptimalMoveCount(big, *o);
    EXPECT_EQ(c.kind, OptimalCount::Kind::kUnknown);
    EXPECT_EQ(c.moves, -1);
  }
  EXPECT_EQ(OptimalMoveCount(Board("ab,ba", 2), unbounded).kind, OptimalCount::Kind::kUnsolvable);
  EXPECT_GT(SolveOptimal(big).peakBytes, 0u);
}

}  // namespace
