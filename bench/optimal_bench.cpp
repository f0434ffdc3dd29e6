// The exact solver on every benchmark board (time, positions, memory, and the answer against
// the known optimum of the board file), then on every level of the shipped catalogue: median
// and worst time and search memory of each set. Last, the game's two background searches (the
// stuck check and the least move count) within the bounds the game gives them, on the hardest
// boards: the heap each one really takes at its largest.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "../tests/solver/heap_count.h"
#include "bench_boards.h"
#include "board/levels_data.h"
#include "levels/solver_link.h"
#include "platform/data_folder.h"
#include "solver/optimal_solver.h"

namespace {

// The heap one search takes at its largest, in MiB.
double HeapPeakMiB(const SolverBoard& board, const OptimalOptions& options, OptimalResult* result) {
  const long long peak = heap::PeakOf([&] { *result = SolveOptimal(board, options); });
  return static_cast<double>(peak) / (1024.0 * 1024.0);
}

// Each background search of the game on each board: the largest heap, and the board it took.
void PrintBackgroundSearches(const std::vector<std::pair<std::string, SolverBoard>>& hard) {
  const SolverLink link;
  struct Search {
    const char* name;
    OptimalOptions bounds;
  };
  std::printf("\nthe game's background searches on %zu hard boards, within their bounds\n", hard.size());
  for (const Search& search : {Search{"stuck check", link.confirmBounds}, Search{"least move count", link.optimumBounds}}) {
    double worst = 0;
    std::string worstBoard;
    int gaveUp = 0;
    for (const auto& [name, board] : hard) {
      OptimalResult r;
      const double mib = HeapPeakMiB(board, search.bounds, &r);
      gaveUp += r.outcome == OptimalResult::Outcome::kGaveUp ? 1 : 0;
      if (mib > worst) {
        worst = mib;
        worstBoard = name;
      }
    }
    std::printf("%-17s bound %6.2f MiB, %7zu positions: heap at its largest %6.2f MiB (%s), %d gave up\n", search.name,
                static_cast<double>(search.bounds.maxBytes) / (1024.0 * 1024.0), search.bounds.maxPositions, worst,
                worstBoard.c_str(), gaveUp);
  }
}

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
    SolverBoard replay = row.board;
    const bool solved = r.outcome == OptimalResult::Outcome::kSolved;
    const bool right = row.solvable ? solved && r.moves == row.optimalMoves && ReplayMoves(replay, r.solution, nullptr) &&
                                          SortedTubes(replay) == replay.itemCount
                                    : r.outcome == OptimalResult::Outcome::kUnsolvable;
    wrong += right ? 0 : 1;
    std::printf("%-10s %5zu %7s %7s %6d %10zu %10zu %9.2f %8zu %9.2f%s\n", row.id.c_str(), row.board.tubes.size(),
                row.solvable ? std::to_string(row.optimalMoves).c_str() : "-", solved ? std::to_string(r.moves).c_str() : "-",
                r.lowerBound, r.expanded, r.stored, ms, r.peakBytes / 1024, cpuMs, right ? "" : "  WRONG");
    boards.Add(ms, cpuMs, r.peakBytes);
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
      ++unsolved;
      continue;
    }
    const Clock clock;
    const OptimalResult r = SolveOptimal(*board);
    levels.Add(clock.WallMs(), clock.CpuMs(), r.peakBytes);
    unsolved += r.outcome == OptimalResult::Outcome::kSolved ? 0 : 1;
  }
  boards.Print("boards");
  levels.Print("levels");
  std::printf("%d of %zu shipped levels not solved\n", unsolved, data->levels.size());

  // The hardest boards for the background searches: the benchmark boards, and random deals of
  // 16 colours in 18 tubes of 8 and 12 balls whose searches, unbounded, take 50 to 160 MB.
  std::vector<std::pair<std::string, SolverBoard>> hard;
  for (const auto& row : rows) hard.emplace_back(row.id, row.board);
  const std::pair<const char*, int> deals[] = {
      {"hmipnibkjpma,oafehhbplhfe,lbcfloipgldo,oiccioimdfdk,hnmobcolkkee,ohijdmhlecpi,jcpajbjgkapd,ajpaedmnocom,"
       "jchabmlkjlgn,empcoggkeacn,bdhpgflmjkba,ngedjjgjinkn,nagpnfkmdfki,hmbhnogdeffn,aefcdfhllebg,liabbdkipcgf,,",
       12},
      {"cfcckofhohdf,hpohnheichfo,oiblipdogbji,edocfachdfjn,kndbfeagngll,gkgembahookk,dikpjjbeophl,eolkbfmliboc,"
       "mniemddadchi,clgnephnfajm,cpahjakligmi,cbmgpegfmifj,bakgelemjgja,mfpabblandpn,pimanlbdgjcp,nnkkdemkpjlj,,",
       12},
      {"nipooanjgpkl,ejciocngkiab,mdpmnhompndi,machbljdibbj,ogjkflnahmbk,leodakjiapmi,mgpalkndcidh,dhjenegchmpl,"
       "ajgokefcbgel,jfdelfmkfeag,ohbmhbaokfbp,cpkgleppekkm,dhccjiiepbah,mcbadflddlnn,hfhgefciiojg,jobgffflnonc,,",
       12},
      {"abfakdmb,mnofdceb,eakdalan,lpcbanbd,mejgckho,pipmhjne,ielgofnp,jhohmkhd,pgojifol,ghcljljp,ckfnmddc,ipiggfhp,"
       "aoeihifi,lmgkgckj,aodjeenk,mlcnfbbb,,",
       8},
  };
  int dealt = 0;
  for (const auto& [text, capacity] : deals) {
    if (auto board = solver_board::ParseBoardText(text, capacity, nullptr)) {
      hard.emplace_back("deal " + std::to_string(++dealt) + " (18 tubes of " + std::to_string(capacity) + ")", *board);
    }
  }
  PrintBackgroundSearches(hard);
  if (unsolved > 0) return 1;
  return wrong == 0 ? 0 : 1;
}
