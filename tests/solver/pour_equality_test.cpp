// The solvers' packed tubes and their moves agree with the board state's ApplyPour, on random
// boards: the pour count, the position a move leads to, and the moves the exact solver replays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board_state.h"
#include "platform/random.h"
#include "solver/optimal_solver.h"
#include "solver/puzzle_solver.h"
#include "solver/solver_board.h"
#include "solver/solver_position.h"

namespace {

// Range leaves out its upper bound: 2 to 9 tubes of one shared capacity, each with 0 to capacity
// balls in four colours. The boards need not be solvable, since only single pours are compared.
BoardState RandomState(platform::RandomSource& random) {
  BoardState s;
  const int tubes = random.Range(2, 10);
  const int capacity = random.Range(1, tube_pack::kMaxBalls + 1);
  for (int t = 0; t < tubes; ++t) {
    BoardTube& tube = s.tubes.emplace_back(BoardTube{capacity, {}});
    const int n = random.Range(0, capacity + 1);
    for (int k = 0; k < n; ++k) tube.balls.push_back(static_cast<ColorCode>(random.Range(0, 4)));
  }
  s.itemCount = random.Range(0, 4);
  return s;
}

// Pushes the balls in stored order, so the last one ends on top.
tube_pack::Word Pack(const BoardTube& t) {
  tube_pack::Word w = tube_pack::Empty();
  for (ColorCode c : t.balls) w = tube_pack::PushOne(w, c);
  return w;
}

TEST(PourEquality, PackedMovesMatchApplyPourOnRandomBoards) {
  platform::RandomSource random(314159);
  PuzzuleSolver solver;
  for (int round = 0; round < 400; ++round) {
    const BoardState start = RandomState(random);
    const SolverBoard packedBoard = solver_board::FromState(start);
    // Later comparisons go through ToState, so the conversion there and back must first prove
    // lossless.
    ASSERT_EQ(solver_board::ToState(packedBoard).tubes, start.tubes);
    solver_detail::Position position;
    std::string why;
    ASSERT_TRUE(position.Load(packedBoard.tubes, why)) << why;
    for (int o = 0; o < start.TubeCount(); ++o) {
      for (int d = 0; d < start.TubeCount(); ++d) {
        SCOPED_TRACE("round " + std::to_string(round) + " move " + std::to_string(o) + ">" + std::to_string(d));
        BoardState expected = start;
        const Pour pour = ApplyPour(expected, o, d);
        const BoardTube& so = start.tubes[static_cast<size_t>(o)];
        const BoardTube& sd = start.tubes[static_cast<size_t>(d)];
        // PourCount sees two words and a capacity, so it cannot tell a tube poured onto itself
        // from two equal tubes.
        if (o != d) {
          EXPECT_EQ(tube_pack::PourCount(Pack(so), Pack(sd), sd.capacity), pour.count);
        }

        // The game solver's move on its own tubes.
        std::vector<ContainerPS> tubes = packedBoard.tubes;
        // Refused moves are played too, and must leave the tubes unchanged just as ApplyPour does.
        solver.PlayMove(tubes, MoveItemPS{tubes[static_cast<size_t>(o)], tubes[static_cast<size_t>(d)], {}});
        EXPECT_EQ(solver_board::ToState(SolverBoard{tubes, start.itemCount}).tubes, expected.tubes);

        // The exact solver's replay accepts exactly the pours that carry something.
        SolverBoard replay = packedBoard;
        const bool legal = ReplayMoves(replay, {OptimalMove{o, d}}, nullptr);
        // A move the replay accepts must land where ApplyPour lands, and a pour of nothing must be
        // refused. A refused pour that would carry balls passes, since the replay does not pick up
        // a sorted tube.
        if (legal) {
          EXPECT_EQ(solver_board::ToState(replay).tubes, expected.tubes);
        }
        if (pour.count == 0) {
          EXPECT_FALSE(legal);
        }
      }
    }
    // Every move the packed position generates leads where ApplyPour leads.
    std::vector<solver_detail::Move> moves(static_cast<size_t>(position.size() * position.size()));
    // Generate gets only a pointer, so the buffer is sized beforehand for all ordered pairs, then
    // cut to the returned count.
    moves.resize(static_cast<size_t>(position.Generate(moves.data())));
    for (const solver_detail::Move& m : moves) {
      BoardState expected = start;
      ASSERT_GT(ApplyPour(expected, m.origin, m.destination).count, 0);
      // Try reports the two changed tubes and the sorted count of the whole board. The same
      // position serves all moves of the round, so it must stay as loaded.
      const solver_detail::Position::Trial trial = position.Try(m);
      EXPECT_EQ(trial.origin, Pack(expected.tubes[m.origin]));
      EXPECT_EQ(trial.destination, Pack(expected.tubes[m.destination]));
      EXPECT_EQ(trial.sortedCount, expected.SortedCount());
    }
  }
}

}  // namespace
