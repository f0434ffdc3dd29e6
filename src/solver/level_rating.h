#pragma once
// How hard a level is, from the exact search and the game's own search, and the level's
// canonical form (the same board up to a renaming of colours and an order of tubes).
#include <cstddef>
#include <cstdint>
#include <string>

#include "solver/optimal_solver.h"
#include "solver/solver_board.h"

struct RatingOptions {
  int32_t budget = 200;             // the game's search budget (stopSearchingTime)
  size_t maxPositions = 4'000'000;  // per exact search; beyond it the answer is unknown
  bool firstMoves = true;           // also search from every first move (the dead ends)
};

struct LevelRating {
  bool valid = false;
  std::string error;  // when not valid
  int tubes = 0;
  int colours = 0;
  int optimalMoves = -1;  // -1: unsolvable or unknown
  bool unsolvable = false;
  bool exact = true;          // every exact search finished within maxPositions
  size_t positions = 0;       // positions the exact search expanded from the start
  size_t peakBytes = 0;       // the largest exact search's memory
  int firstMoves = 0;         // distinct positions one move from the start
  int deadEnds = 0;           // of them, those from which the board cannot be sorted
  int optimalFirstMoves = 0;  // of them, those on a shortest solution
  bool gamePlans = false;     // the game's search finds a plan within its budget
  int gamePlanMoves = 0;      // the length of that plan
  int gameExpansions = 0;
  double score = 0;  // the rating: RatingScore of the figures above
};

// optimal + 2 log2(1 + positions) + 10 deadEnds / firstMoves + (game plan - optimal) / 2;
// 0 for a board that cannot be sorted or whose optimum is unknown.
double RatingScore(const LevelRating& r);

LevelRating RateBoard(const SolverBoard& board, const RatingOptions& options = {});

// Tubes as text (each bottom first, colours renamed a, b, ... in order of first use), sorted
// so that two boards get one text exactly when one is the other with its colours renamed and
// its tubes reordered.
std::string CanonicalBoard(const SolverBoard& board);
