// The solver's plans, its budget and closed set, and the plan's life through hints, player
// moves, undo and the stuck help.
#include "solver/puzzle_solver.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "solver/solver_board.h"

namespace {

using C = ColorCode;
using Moves = std::vector<std::pair<int, int>>;

// A live board the tests can play moves on, with every outside call recorded.
class TestHost : public SnapshotSolverHost {
 public:
  TestHost(int capacity, std::vector<std::vector<C>> bottomFirst, int colours) {
    for (size_t i = 0; i < bottomFirst.size(); ++i) {
      ContainerPS t(static_cast<int32_t>(i), capacity);
      for (C c : bottomFirst[i]) t.items.push_back(ItemPS{c});
      board.tubes.push_back(t);
    }
    board.itemCount = colours;
  }
  Container* GetContainer(int32_t id) const override {
    requested.push_back(id);
    return nullptr;
  }
  // The player pours from one tube to another (as the move interaction would).
  void Pour(int from, int to) {
    PuzzuleSolver mover(this);
    std::vector<ContainerPS> tubes = board.tubes;
    mover.PlayMove(tubes, MoveItemPS{tubes[static_cast<size_t>(from)], tubes[static_cast<size_t>(to)], {}});
    board.tubes = tubes;
  }
  mutable std::vector<int32_t> requested;
};

Moves PlanOf(const PuzzuleSolver& s) {
  Moves out;
  for (const MoveItemPS& m : *s.answers) out.emplace_back(m.origin.id, m.destination.id);
  return out;
}

Moves MovesOf(const std::vector<MoveItemPS>& moves) {
  Moves out;
  for (const MoveItemPS& m : moves) out.emplace_back(m.origin.id, m.destination.id);
  return out;
}

// Capacity 2, two colours: 0 RED GREEN, 1 empty, 2 GREEN, 3 RED (bottom first).
TestHost WorkedExample() { return TestHost(2, {{C::RED, C::GREEN}, {}, {C::GREEN}, {C::RED}}, 2); }

int SolvedInMovesLines() {
  int n = 0;
  for (const platform::LogLine& l : platform::TakeLogLines()) {
    if (l.text.rfind("Solved in moves ", 0) == 0) ++n;
  }
  return n;
}

TEST(PuzzuleSolver, WorkedExamplePromotesTheMoveOntoOneColour) {
  TestHost host = WorkedExample();
  PuzzuleSolver solver(&host);
  EXPECT_EQ(MovesOf(solver.GetPossibleMoves(host.board.tubes)), (Moves{{0, 2}, {0, 1}}));

  platform::ClearLogLines();
  const auto hint = solver.PlayPuzzleSolver();
  ASSERT_TRUE(hint.has_value());
  EXPECT_EQ(hint->originId, 0);
  EXPECT_EQ(hint->destinationId, 2);
  EXPECT_EQ(PlanOf(solver), (Moves{{0, 2}, {0, 3}}));
  EXPECT_EQ(solver.GetTimer(), 1);
  EXPECT_TRUE(solver.isBestMoveSet);
  EXPECT_EQ(solver.bestMoves, 2);
  EXPECT_TRUE(platform::LogContains("Solved in moves 2"));

  // Each plan move carries the tubes as they were when it was generated, and the ball.
  const MoveItemPS& second = (*solver.answers)[1];
  EXPECT_EQ(second.origin, (ContainerPS(0, 2, {C::RED})));
  EXPECT_EQ(second.destination, (ContainerPS(3, 2, {C::RED})));
  EXPECT_EQ(second.item.color, C::RED);
  // The closed set: the start and the one position entered.
  ASSERT_EQ(solver.visited.size(), 2u);
  EXPECT_EQ(solver.visited.Key(0), solver.GetContainersState(host.board.tubes));
}

TEST(PuzzuleSolver, OneMoveFromSolvedGivesAOneMovePlan) {
  TestHost host(4, {{C::RED, C::RED, C::RED}, {C::RED}, {C::BLUE, C::BLUE, C::BLUE, C::BLUE}}, 2);
  PuzzuleSolver solver(&host);
  ASSERT_TRUE(solver.PlayPuzzleSolver().has_value());
  EXPECT_EQ(PlanOf(solver), (Moves{{0, 1}}));
  EXPECT_EQ(solver.bestMoves, 1);
  EXPECT_EQ(solver.GetTimer(), 0);
}

TEST(PuzzuleSolver, MoveRules) {
  struct Case {
    const char* name;
    std::vector<std::vector<C>> tubes;
    Moves expected;
  };
  const std::vector<Case> cases = {
      // A tube of one colour (or one ball) never goes into an empty tube.
      {"one colour not into empty", {{C::RED, C::RED}, {}, {C::BLUE}}, {}},
      // A full single-colour tube is never an origin; a matching top with room is.
      {"sorted is no origin", {{C::RED, C::RED, C::RED, C::RED}, {C::BLUE, C::RED}, {}}, {{1, 2}}},
      // Two uniform tubes of one colour pour into each other; only the first such is promoted.
      {"uniform pair",
       {{C::GREEN, C::RED}, {C::RED}, {C::RED, C::RED}, {}},
       {{0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {2, 0}, {2, 1}}},
      {"promotion within the first origin", {{C::BLUE, C::GREEN}, {}, {C::GREEN}}, {{0, 2}, {0, 1}, {2, 0}}},
      {"promotion from a later origin swaps with the first",
       {{C::RED, C::BLUE}, {}, {C::GREEN}, {C::YELLOW, C::GREEN}},
       {{3, 2}, {2, 3}, {3, 1}, {0, 1}}},
  };
  for (const Case& c : cases) {
    TestHost host(4, c.tubes, 2);
    PuzzuleSolver solver(&host);
    EXPECT_EQ(MovesOf(solver.GetPossibleMoves(host.board.tubes)), c.expected) << c.name;
  }
}

TEST(PuzzuleSolver, PlayMoveCarriesTheTopRunAsFarAsThereIsRoom) {
  TestHost host(4, {{C::GREEN, C::RED, C::RED, C::RED}, {C::BLUE, C::RED}}, 2);
  PuzzuleSolver solver(&host);
  std::vector<ContainerPS> tubes = host.board.tubes;
  solver.PlayMove(tubes, MoveItemPS{tubes[0], tubes[1], {}});
  EXPECT_EQ(tubes[0], (ContainerPS(0, 4, {C::GREEN, C::RED})));
  EXPECT_EQ(tubes[1], (ContainerPS(1, 4, {C::BLUE, C::RED, C::RED, C::RED})));
  // A move the rule refuses (full destination, other colour) changes nothing.
  const std::vector<ContainerPS> before = tubes;
  solver.PlayMove(tubes, MoveItemPS{tubes[0], tubes[1], {}});
  EXPECT_EQ(tubes, before);
}

TEST(PuzzuleSolver, BudgetEndsTheSearchButASolvingMoveIsTaken) {
  // Solvable, but not by the first move of the start position.
  TestHost two = WorkedExample();
  PuzzuleSolver solver(&two);
  solver.stopSearchingTime = 0;
  EXPECT_FALSE(solver.PlayPuzzleSolverOnClick());
  EXPECT_EQ(solver.GetTimer(), 0);

  // Budget 1: the one expansion is spent on 0>2, where the solving move is still taken.
  solver.stopSearchingTime = 1;
  EXPECT_TRUE(solver.PlayPuzzleSolverOnClick());
  EXPECT_EQ(PlanOf(solver), (Moves{{0, 2}, {0, 3}}));

  // Budget 0 with a first move that solves.
  TestHost one(4, {{C::RED, C::RED, C::RED}, {C::RED}, {C::BLUE, C::BLUE, C::BLUE, C::BLUE}}, 2);
  PuzzuleSolver quick(&one);
  quick.stopSearchingTime = 0;
  EXPECT_TRUE(quick.PlayPuzzleSolverOnClick());
  EXPECT_EQ(PlanOf(quick), (Moves{{0, 1}}));
}

TEST(PuzzuleSolver, APositionReachedTwiceIsEnteredOnce) {
  // 0>2 then 1>3 and 1>3 then 0>2 meet; nothing solves (three colours on two sorted goals).
  TestHost host(2, {{C::RED, C::GREEN}, {C::BLUE, C::YELLOW}, {}, {}}, 3);
  PuzzuleSolver solver(&host);
  solver.stopSearchingTime = 1000;
  EXPECT_FALSE(solver.PlayPuzzleSolverOnClick());
  // Every position entered is distinct, and the expansions are the entries beyond the start.
  EXPECT_EQ(solver.visited.size(), static_cast<size_t>(solver.GetTimer()) + 1);
  for (size_t i = 0; i < solver.visited.size(); ++i) {
    for (size_t j = i + 1; j < solver.visited.size(); ++j) EXPECT_NE(solver.visited.Key(i), solver.visited.Key(j));
  }
  EXPECT_TRUE(solver.IsVisited(solver.visited, host.board.tubes));
}

TEST(PuzzuleSolver, HintsFollowThePlanUntilThePlayerLeavesIt) {
  TestHost host = WorkedExample();
  PuzzuleSolver solver(&host);
  platform::ClearLogLines();

  const auto first = solver.PlayPuzzleSolver();
  const auto again = solver.PlayPuzzleSolver();  // no move: same hint, no search
  ASSERT_TRUE(first && again);
  EXPECT_EQ(again->originId, first->originId);
  EXPECT_EQ(again->destinationId, first->destinationId);
  EXPECT_EQ(SolvedInMovesLines(), 1);

  // Playing the hinted move advances the plan; the next hint is the following move.
  host.Pour(0, 2);
  solver.CheckPlayingMoveFromSolver(0, 2);
  EXPECT_EQ(solver.movesPlayedFromSolver, 1);
  const auto next = solver.PlayPuzzleSolver();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->originId, 0);
  EXPECT_EQ(next->destinationId, 3);
  EXPECT_EQ(SolvedInMovesLines(), 0);
  EXPECT_EQ(host.requested, (std::vector<int32_t>{0, 2, 0, 2, 0, 3}));
}

TEST(PuzzuleSolver, AnOffPlanMoveSearchesAtOnceAndBestMovesStays) {
  TestHost host(4, {{C::RED, C::BLUE, C::RED, C::BLUE}, {C::BLUE, C::RED, C::BLUE, C::RED}, {}, {}}, 2);
  PuzzuleSolver solver(&host);
  ASSERT_TRUE(solver.PlayPuzzleSolver().has_value());
  const int32_t best = solver.bestMoves;
  const Moves plan = PlanOf(solver);
  ASSERT_FALSE(plan.empty());
  ASSERT_NE(plan[0], (std::pair<int, int>{1, 3}));

  host.Pour(1, 3);
  solver.CheckPlayingMoveFromSolver(1, 3);
  EXPECT_FALSE(solver.solveAgain);
  EXPECT_EQ(solver.movesPlayedFromSolver, 0);
  EXPECT_NE(PlanOf(solver), plan);  // planned again from the new position
  EXPECT_EQ(solver.bestMoves, best);
  EXPECT_EQ(host.bestMovesSetCalls, 1);
}

TEST(PuzzuleSolver, ResetMakesThePlanStaleUntilTheNextHintOrMove) {
  TestHost host = WorkedExample();
  PuzzuleSolver solver(&host);
  ASSERT_TRUE(solver.PlayPuzzleSolverOnClick());
  solver.ResetSolver();
  EXPECT_TRUE(solver.solveAgain);
  platform::ClearLogLines();
  ASSERT_TRUE(solver.PlayPuzzleSolver().has_value());  // stale: searches
  EXPECT_EQ(SolvedInMovesLines(), 1);

  // Stale again; the finished move matches the kept plan's first move: current at its second.
  solver.ResetSolver();
  solver.CheckPlayingMoveFromSolver(0, 2);
  EXPECT_FALSE(solver.solveAgain);
  EXPECT_EQ(solver.movesPlayedFromSolver, 1);
}

TEST(PuzzuleSolver, TutorialAndCompletedLevelIgnoreMoves) {
  for (int flag = 0; flag < 2; ++flag) {
    TestHost host = WorkedExample();
    (flag == 0 ? host.tutorialOn : host.levelCompleted) = true;
    PuzzuleSolver solver(&host);
    solver.CheckPlayingMoveFromSolver(3, 1);
    EXPECT_FALSE(solver.answers.has_value());
    EXPECT_FALSE(solver.solveAgain);
    EXPECT_EQ(host.noMovesLeftHelpCalls, 0);
  }
}

TEST(PuzzuleSolver, NoPlanShowsTheStuckHelpAndAFailedFirstSearchSetsZero) {
  struct Case {
    const char* name;
    std::vector<std::vector<C>> tubes;
  };
  const std::vector<Case> cases = {
      {"empty board", {}},
      {"no legal move", {{C::RED, C::BLUE}, {C::BLUE, C::RED}}},
      {"only one-colour pours into empty tubes", {{C::RED}, {C::BLUE}, {}}},
  };
  for (const Case& c : cases) {
    TestHost host(2, c.tubes, 2);
    PuzzuleSolver solver(&host);
    EXPECT_FALSE(solver.PlayPuzzleSolverOnClick()) << c.name;
    EXPECT_EQ(host.noMovesLeftHelpCalls, 1) << c.name;
    EXPECT_TRUE(solver.answers.has_value() && solver.answers->empty()) << c.name;
    EXPECT_FALSE(solver.PlayPuzzleSolver().has_value()) << c.name;
    EXPECT_TRUE(solver.isBestMoveSet) << c.name;
    EXPECT_EQ(solver.bestMoves, 0) << c.name;
    EXPECT_EQ(host.noMovesLeftHelpCalls, 1) << c.name;  // the hint's search shows no help itself
  }
}

// A live board with a missing ball entry.
class HoleHost : public SnapshotSolverHost {
 public:
  int ContainerItemCount(int index) const override { return index == 0 ? 3 : SnapshotSolverHost::ContainerItemCount(index); }
  const ColorCode* ContainerItemColor(int index, int slot) const override {
    if (index == 0) {
      if (slot == 1) return nullptr;
      return &red_;
    }
    return SnapshotSolverHost::ContainerItemColor(index, slot);
  }

 private:
  ColorCode red_ = C::RED;
};

TEST(PuzzuleSolver, AMissingBallIsSkippedWithItemNull) {
  HoleHost host;
  host.board.tubes = {ContainerPS(0, 4), ContainerPS(1, 4, {C::RED, C::RED})};
  host.board.itemCount = 1;
  PuzzuleSolver solver(&host);
  platform::ClearLogLines();
  EXPECT_TRUE(solver.PlayPuzzleSolverOnClick());
  EXPECT_TRUE(platform::LogContains("Item null"));
  EXPECT_EQ(PlanOf(solver), (Moves{{0, 1}}));  // two RED found in tube 0, not three
  EXPECT_EQ((*solver.answers)[0].origin.items.size(), 2);
}

TEST(PuzzuleSolver, BoardsBeyondThePackedFormFailWithALogLine) {
  TestHost host(13, {{C::RED}, {}}, 1);
  PuzzuleSolver solver(&host);
  platform::ClearLogLines();
  EXPECT_FALSE(solver.PlayPuzzleSolverOnClick());
  EXPECT_TRUE(platform::LogContains("Board not supported by the solver"));
  EXPECT_EQ(host.noMovesLeftHelpCalls, 1);
}

TEST(PuzzuleSolver, TheFirstLiveSolverIsRegistered) {
  ASSERT_EQ(PuzzuleSolver::instance, nullptr);
  {
    PuzzuleSolver first;
    PuzzuleSolver second;
    EXPECT_EQ(PuzzuleSolver::instance, &first);
  }
  EXPECT_EQ(PuzzuleSolver::instance, nullptr);
}

TEST(PuzzuleSolver, NoAllocationPerSearchOnceWarm) {
  // Same search twice gives the same result from reused buffers; the benchmark counts the
  // allocations, this checks the reuse does not leak state between searches.
  TestHost host(
      4,
      {{C::RED, C::BLUE, C::GREEN, C::RED}, {C::BLUE, C::GREEN, C::RED, C::BLUE}, {C::GREEN, C::RED, C::BLUE, C::GREEN}, {}, {}},
      3);
  PuzzuleSolver solver(&host);
  const bool a = solver.PlayPuzzleSolverOnClick();
  const Moves planA = PlanOf(solver);
  const int32_t timerA = solver.GetTimer();
  const size_t visitedA = solver.visited.size();
  EXPECT_EQ(solver.PlayPuzzleSolverOnClick(), a);
  EXPECT_EQ(PlanOf(solver), planA);
  EXPECT_EQ(solver.GetTimer(), timerA);
  EXPECT_EQ(solver.visited.size(), visitedA);
}

}  // namespace
