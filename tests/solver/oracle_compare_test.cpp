// The fast solver against the reference search on random boards of every size: same plan
// (tubes as generated and the ball), same expansion count, same closed set, same outcome.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "oracle_solver.h"
#include "random_boards.h"
#include "solver/puzzle_solver.h"
#include "solver/solver_board.h"

namespace {

struct Tally {
  int boards = 0;
  int solved = 0;
  int stuck = 0;      // no plan, budget left
  int exhausted = 0;  // no plan, budget spent
};

// Compares one board, searched by `fast` over `host`; returns false (with a failure) on the
// first difference.
bool CompareWith(PuzzuleSolver& fast, SnapshotSolverHost& host, const test_boards::Case& c, bool compareKeys, Tally& tally) {
  host.board = c.board;
  fast.stopSearchingTime = c.budget;
  const bool found = fast.PlayPuzzleSolverOnClick();

  oracle::Solver slow;
  slow.stopSearchingTime = c.budget;
  slow.itemCount = c.board.itemCount;
  const bool expected = slow.Solve(test_boards::ToOracle(c.board));

  const std::string where =
      solver_board::BoardText(c.board) + " colours " + std::to_string(c.board.itemCount) + " budget " + std::to_string(c.budget);
  EXPECT_EQ(found, expected) << where;
  EXPECT_EQ(fast.GetTimer(), slow.timer) << where;
  EXPECT_EQ(fast.visited.size(), slow.visited.size()) << where;
  const std::vector<MoveItemPS>& plan = *fast.answers;
  EXPECT_EQ(plan.size(), slow.answers.size()) << where;
  if (::testing::Test::HasFailure()) return false;
  for (size_t i = 0; i < plan.size(); ++i) {
    if (!test_boards::SameMove(plan[i], slow.answers[i])) {
      ADD_FAILURE() << where << ": move " << i << " differs";
      return false;
    }
  }
  if (compareKeys) {
    // The move list of the start position, in trial order.
    const std::vector<MoveItemPS> moves = fast.GetPossibleMoves(c.board.tubes);
    const std::vector<oracle::Move> expectedMoves = oracle::Solver::GetPossibleMoves(test_boards::ToOracle(c.board));
    if (moves.size() != expectedMoves.size()) {
      ADD_FAILURE() << where << ": " << moves.size() << " moves, expected " << expectedMoves.size();
      return false;
    }
    for (size_t i = 0; i < moves.size(); ++i) {
      if (!test_boards::SameMove(moves[i], expectedMoves[i])) {
        ADD_FAILURE() << where << ": possible move " << i << " differs";
        return false;
      }
    }
    for (size_t i = 0; i < slow.visited.size(); ++i) {
      if (fast.visited.Key(i).visited != slow.visited[i]) {
        ADD_FAILURE() << where << ": closed-set entry " << i << " differs";
        return false;
      }
    }
  }
  ++tally.boards;
  if (found) ++tally.solved;
  else if (fast.GetTimer() >= c.budget) ++tally.exhausted;
  else ++tally.stuck;
  return true;
}

bool CompareOne(const test_boards::Case& c, bool compareKeys, Tally& tally) {
  SnapshotSolverHost host;
  PuzzuleSolver fast(&host);
  return CompareWith(fast, host, c, compareKeys, tally);
}

void CompareMany(int perSize, uint64_t seed) {
  for (int tubes = 3; tubes <= 18; ++tubes) {
    test_boards::Rng rng(seed * 1000 + static_cast<uint64_t>(tubes));
    Tally tally;
    for (int i = 0; i < perSize; ++i) {
      if (!CompareOne(test_boards::RandomCase(rng, tubes), i % 8 == 0, tally)) return;
    }
    // Every size must see all three outcomes, or the comparison proves little.
    EXPECT_GT(tally.solved, 0) << tubes << " tubes";
    EXPECT_GT(tally.stuck, 0) << tubes << " tubes";
    if (tubes >= 6) {
      EXPECT_GT(tally.exhausted, 0) << tubes << " tubes";
    }
    ::testing::Test::RecordProperty("tubes_" + std::to_string(tubes), std::to_string(tally.solved) + " solved, " +
                                                                          std::to_string(tally.stuck) + " stuck, " +
                                                                          std::to_string(tally.exhausted) + " budget spent");
  }
}

int BoardsPerSize(int fallback) {
  if (const char* v = std::getenv("TUBESORT_ORACLE_BOARDS_PER_SIZE"); v != nullptr && *v != '\0') return std::atoi(v);
  return fallback;
}

TEST(SolverOracle, SameSearchOnRandomBoardsQuick) { CompareMany(40, 1); }

// One solver for boards of every size in turn, as a game scene searches after move after move:
// nothing of one search (closed set, path, tube marks) may leak into the next.
TEST(SolverOracle, OneSolverAcrossBoardsOfEverySize) {
  test_boards::Rng rng(3);
  SnapshotSolverHost host;
  PuzzuleSolver fast(&host);
  Tally tally;
  for (int i = 0; i < 3000; ++i) {
    if (!CompareWith(fast, host, test_boards::RandomCase(rng, rng.Between(3, 18)), i % 4 == 0, tally)) return;
  }
  EXPECT_GT(tally.solved, 0);
  EXPECT_GT(tally.stuck, 0);
  EXPECT_GT(tally.exhausted, 0);
}

// 16 sizes x 2,500 = 40,000 boards; TUBESORT_ORACLE_BOARDS_PER_SIZE changes it.
TEST(SolverOracle, SameSearchOnRandomBoardsSlow) { CompareMany(BoardsPerSize(2500), 2); }

}  // namespace
