#pragma once
// An exact solver for content work and for the game's background checks: the least number of
// moves that sorts a board, or a definite "unsolvable". A move is any pour the player can make
// (a sorted tube cannot be picked up); the board is solved when as many tubes are sorted as the
// level has colours.
//
// A* over positions keyed without regard to tube order (the tubes are sorted), with the
// bound "runs on the board minus colours lying at the bottom of some tube": a move joins at
// most one run to another or brings at most one colour to a bottom, so the bound never
// overstates. Ties on the estimate go to the deepest position. Every stack a tube can come to
// is numbered up front in the order of the tubes' words, with what the search asks of it (top
// colour and run, runs, the stacks one ball less and more); each position is one record in an
// arena (parent, depth, bound, then a 16-bit stack number a tube, in order), found through a
// flat open-addressing table by a hash summed over its tubes; a child's key is its parent's
// with two lanes out and two in, moved as a few whole blocks.
// Boards whose colours do not each fill one tube are searched without the bound.
//
// The search touches nothing but its own data: it may run on any thread on a copy of a board.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "solver/solver_board.h"

struct OptimalMove {
  int32_t from = 0;  // tube ids
  int32_t to = 0;
  friend bool operator==(const OptimalMove&, const OptimalMove&) = default;
};

struct OptimalResult {
  enum class Outcome { kSolved, kUnsolvable, kGaveUp, kInvalid };
  Outcome outcome = Outcome::kInvalid;
  int moves = -1;                     // when solved
  std::vector<OptimalMove> solution;  // when solved, first move first
  size_t expanded = 0;                // positions expanded
  size_t stored = 0;                  // distinct positions seen
  size_t peakBytes = 0;               // the search's own memory at its largest
  int lowerBound = 0;                 // the bound at the start position
  std::string error;                  // when invalid or given up
};

struct OptimalOptions {
  size_t maxPositions = 30'000'000;           // give up beyond this many distinct positions
  const std::atomic<bool>* cancel = nullptr;  // give up once this is set (may be nullptr)
  size_t maxBytes = 0;                        // give up beyond this much search memory (0: no bound)
  // Asked every thousand expansions; true gives up (a deadline, platform::StopAfter, or a test).
  std::function<bool()> stop;
};

OptimalResult SolveOptimal(const SolverBoard& board, const OptimalOptions& options = {});

// The same search in steps, for a caller that cannot wait for it (the main loop of a build
// without threads): each Run goes on where the last one stopped.
class OptimalSearch {
 public:
  OptimalSearch(SolverBoard board, OptimalOptions options);
  ~OptimalSearch();
  OptimalSearch(OptimalSearch&&) noexcept;
  OptimalSearch& operator=(OptimalSearch&&) noexcept;

  // Searches until the result, which is SolveOptimal's, or until `pause` (asked every few dozen
  // positions; empty: never) says to stop for now: nullopt, call again.
  std::optional<OptimalResult> Run(const std::function<bool()>& pause);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The least number of moves within a budget, for a caller that only wants the count: known,
// unsolvable, or unknown when the budget ran out (or the board is not one the search takes).
struct OptimalCount {
  enum class Kind { kKnown, kUnsolvable, kUnknown };
  Kind kind = Kind::kUnknown;
  int moves = -1;  // when known
};
OptimalCount OptimalMoveCount(const SolverBoard& board, const OptimalOptions& budget);
OptimalCount OptimalCountOf(const OptimalResult& result);

// Plays `moves` on the board by the pour rule; false with the reason when one is not a legal
// player move. On success `board` holds the final position.
bool ReplayMoves(SolverBoard& board, const std::vector<OptimalMove>& moves, std::string* error);
int SortedTubes(const SolverBoard& board);
