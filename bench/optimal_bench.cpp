// The exact solver on every benchmark board (time, positions, memory, and the answer against
// the known optimum of the board file), then on every level of the shipped catalogue: median
// and worst time and search memory of each set.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "bench_boards.h"
#include "levels/levels_data.h"
#include "platform/data_folder.h"
#include "solver/optimal_solver.h"

namespace {

// Wall time, and the processor time of this process: the part of the wall time the search ran,
// which a busy machine does not inflate by taking the core away.
struct Clock {
  // Both readings are taken when the object is constructed, so a Clock has to be created directly
  // before the work it measures.
  std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
  std::clock_t cpu = std::clock();
  double WallMs() const { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count(); }
  // Processor time is summed over all threads of the process, so it could exceed the wall time if
  // the work ran on several.
  double CpuMs() const { return 1000.0 * static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC; }
};

struct Figures {
  std::vector<double> ms;
  std::vector<double> cpu;
  std::vector<double> mib;
  void Add(double wallMs, double cpuMs, size_t bytes) {
    ms.push_back(wallMs);
    cpu.push_back(cpuMs);
    mib.push_back(static_cast<double>(bytes) / (1024.0 * 1024.0));
  }
  // Sorts the three lists separately and in place, so afterwards equal positions no longer belong
  // to the same board, and the worst wall time and worst memory may come from different ones. The
  // median is the element at size / 2, the third of four values. The empty check protects back().
  void Print(const char* name) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    std::sort(mib.begin(), mib.end());
    std::printf(
        "%-10s %5zu  time median %7.2f ms worst %7.2f ms   cpu median %7.2f ms worst %7.2f ms   memory median %6.2f MiB "
        "worst %6.2f MiB\n",
        name, ms.size(), ms[ms.size() / 2], ms.back(), cpu[cpu.size() / 2], cpu.back(), mib[mib.size() / 2], mib.back());
  }
};

}  // namespace

int main(int argc, char** argv) {
  // bench_optimal_bench [BOARDS.tsv] [--boards-only]: the second skips the shipped catalogue.
  const std::string path = argc > 1 ? argv[1] : std::string(TUBESORT_SOURCE_DIR) + "/bench/data/boards.tsv";
  // Recognised only as the second argument, so the board file has to be named before it.
  const bool boardsOnly = argc > 2 && std::string(argv[2]) == "--boards-only";
  std::string error;
  const auto rows = bench_boards::Load(path, &error);
  if (rows.empty()) {
    std::fprintf(stderr, "optimal_bench: %s\n", error.c_str());
    return 2;
  }
  std::printf("%-10s %5s %7s %7s %6s %10s %10s %9s %8s %9s\n", "board", "tubes", "known", "found", "bound", "expanded",
              "positions", "ms", "KiB", "cpu_ms");
  Figures boards;
  std::map<std::string, std::vector<double>> byGroup;
  int wrong = 0;
  for (const auto& row : rows) {
    const Clock clock;
    const OptimalResult r = SolveOptimal(row.board);
    const double ms = clock.WallMs();
    const double cpuMs = clock.CpuMs();
    // The solution is played on a copy, which leaves the row's own board as loaded.
    SolverBoard replay = row.board;
    const bool solved = r.outcome == OptimalResult::Outcome::kSolved;
    // A solvable board needs a solution of exactly the known length that also replays and leaves
    // every item in a sorted tube. The order matters: the sorted tubes are counted only after the
    // replay has changed the copy. An unsolvable board needs that very verdict, so a search that
    // ends in another outcome counts as wrong.
    const bool right = row.solvable ? solved && r.moves == row.optimalMoves && ReplayMoves(replay, r.solution, nullptr) &&
                                          SortedTubes(replay) == replay.itemCount
                                    : r.outcome == OptimalResult::Outcome::kUnsolvable;
    wrong += right ? 0 : 1;
    std::printf("%-10s %5zu %7s %7s %6d %10zu %10zu %9.2f %8zu %9.2f%s\n", row.id.c_str(), row.board.tubes.size(),
                row.solvable ? std::to_string(row.optimalMoves).c_str() : "-",
                solved ? std::to_string(r.moves).c_str() : "-", r.lowerBound, r.expanded, r.stored, ms,
                r.peakBytes / 1024, cpuMs, right ? "" : "  WRONG");
    boards.Add(ms, cpuMs, r.peakBytes);
    // The group is the id up to its first hyphen: "easy-07" goes to "easy", and an id without a
    // hyphen forms its own group.
    byGroup[row.id.substr(0, row.id.find('-'))].push_back(ms);
  }
  std::printf("\n%-8s %8s %8s\n", "group", "max_ms", "median_ms");
  for (auto& [g, v] : byGroup) {
    std::sort(v.begin(), v.end());
    std::printf("%-8s %8.2f %8.2f\n", g.c_str(), v.back(), v[v.size() / 2]);
  }
  std::printf("\n%d of %zu answers differ from the board file\n\n", wrong, rows.size());

  if (boardsOnly) {
    boards.Print("boards");
    // The exit status is 0 when all answers agree, 1 when some differ and 2 when an input cannot
    // be read, so a script can tell these apart.
    return wrong == 0 ? 0 : 1;
  }

  // Every level of the shipped catalogue.
  Figures levels;
  int unsolved = 0;
  const std::string catalogue = std::string(TUBESORT_ASSETS_DIR) + "/levels/LevelsData.json";
  const auto data = levels_json::ReadLevelsData(platform::ReadWholeFile(catalogue).value_or(""));
  if (!data) {
    std::fprintf(stderr, "optimal_bench: cannot read %s\n", catalogue.c_str());
    return 2;
  }
  for (const LevelContainers& l : data->levels) {
    const auto board = solver_board::BoardFromLevel(l, 4, nullptr);
    if (!board) {
      // A level that gives no board counts as unsolved but adds no figures, so the count in the
      // "levels" line can be lower than the catalogue's.
      ++unsolved;
      continue;
    }
    // Started after the board is built, so only the search is timed.
    const Clock clock;
    const OptimalResult r = SolveOptimal(*board);
    levels.Add(clock.WallMs(), clock.CpuMs(), r.peakBytes);
    // The catalogue is checked for being solved only; no known optimum is compared here.
    unsolved += r.outcome == OptimalResult::Outcome::kSolved ? 0 : 1;
  }
  boards.Print("boards");
  levels.Print("levels");
  std::printf("%d of %zu shipped levels not solved\n", unsolved, data->levels.size());
  if (unsolved > 0) return 1;
  return wrong == 0 ? 0 : 1;
}
