// The exact solver on every benchmark board: time, positions, and the answer against the
// known optimum of the board file.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_boards.h"
#include "solver/optimal_solver.h"

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : std::string(TUBESORT_SOURCE_DIR) + "/bench/data/boards.tsv";
  std::string error;
  const auto rows = bench_boards::Load(path, &error);
  if (rows.empty()) {
    std::fprintf(stderr, "optimal_bench: %s\n", error.c_str());
    return 2;
  }
  std::printf("%-10s %5s %7s %7s %6s %10s %10s %9s\n", "board", "tubes", "known", "found", "bound", "expanded",
              "positions", "ms");
  std::map<std::string, std::vector<double>> byGroup;
  int wrong = 0;
  for (const auto& row : rows) {
    const auto t0 = std::chrono::steady_clock::now();
    const OptimalResult r = SolveOptimal(row.board);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    SolverBoard replay = row.board;
    const bool solved = r.outcome == OptimalResult::Outcome::kSolved;
    const bool right = row.solvable ? solved && r.moves == row.optimalMoves && ReplayMoves(replay, r.solution, nullptr) &&
                                          SortedTubes(replay) == replay.itemCount
                                    : r.outcome == OptimalResult::Outcome::kUnsolvable;
    wrong += right ? 0 : 1;
    std::printf("%-10s %5zu %7s %7s %6d %10zu %10zu %9.2f%s\n", row.id.c_str(), row.board.tubes.size(),
                row.solvable ? std::to_string(row.optimalMoves).c_str() : "-",
                solved ? std::to_string(r.moves).c_str() : "-", r.lowerBound, r.expanded, r.stored, ms,
                right ? "" : "  WRONG");
    byGroup[row.id.substr(0, row.id.find('-'))].push_back(ms);
  }
  std::printf("\n%-8s %8s %8s\n", "group", "max_ms", "median_ms");
  for (auto& [g, v] : byGroup) {
    std::sort(v.begin(), v.end());
    std::printf("%-8s %8.2f %8.2f\n", g.c_str(), v.back(), v[v.size() / 2]);
  }
  std::printf("\n%d of %zu answers differ from the board file\n", wrong, rows.size());
  return wrong == 0 ? 0 : 1;
}
