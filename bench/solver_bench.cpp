// One full search from the live board (what a hint, the gameplay start and every off-plan move
// cost) on each benchmark board: the game's solver against the reference search, with the
// allocations the game's solver makes per search once warm.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "../tests/solver/oracle_solver.h"
#include "bench_boards.h"
#include "solver/puzzle_solver.h"

// Every allocation of the process is counted (the benchmark is single-threaded).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

// Loads the boards, then for each one warms up a new solver, times repeated searches and takes the
// change in the counter below as its allocations. The same board is then converted for the
// reference solver and timed too, unless the slow runs are switched off, and a mismatch between
// the two ends the run with exit code 1. Results collect by group and overall, and the summaries
// are printed after the last board. The replaced allocation operators feed the counter, so it has
// to be read right around the measured calls.
long long g_allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
  // Counted before the attempt, so a request that ends in bad_alloc is included as well.
  ++g_allocations;
  // malloc may return null for zero bytes, which would look like exhaustion here; asking for one
  // byte avoids that.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Forwards to the scalar form, so an array allocation is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

// Takes a copy because sorting reorders it. The vector must not be empty: an even count averages
// the two middle values, so 10, 1, 3, 2 sorts to 1, 2, 3, 10 and gives 2.5.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <class Fn>
double MedianMicros(int reps, Fn&& fn) {
  std::vector<double> times;
  // Reserving up front keeps vector growth out of the allocation count, leaving one allocation for
  // the whole series.
  times.reserve(static_cast<size_t>(reps));
  for (int i = 0; i < reps; ++i) {
    const auto t0 = Clock::now();
    fn();
    const auto t1 = Clock::now();
    // Stored after the second clock reading, so the bookkeeping is not part of the measured time.
    times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  return Median(std::move(times));
}

// Text before the first dash; an id without a dash is its own group, since substr then takes the
// whole string.
std::string Group(const std::string& id) { return id.substr(0, id.find('-')); }

}  // namespace

int main(int argc, char** argv) {
  std::string path = std::string(TUBESORT_SOURCE_DIR) + "/bench/data/boards.tsv";
  int fastReps = 301;
  int slowReps = 21;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--fast-only") {
      slowReps = 0;
    } else if (a == "--quick") {
      fastReps = 31;
      slowReps = 3;
    } else {
      path = a;
    }
  }
  std::string error;
  const std::vector<bench_boards::Row> rows = bench_boards::Load(path, &error);
  if (rows.empty()) {
    std::fprintf(stderr, "solver_bench: %s\n", error.c_str());
    return 2;
  }

  std::printf("%-10s %5s %4s %6s %5s %6s %10s %10s %8s %7s\n", "board", "tubes", "cap", "plan", "found", "expand", "fast_us",
              "oracle_us", "ratio", "allocs");
  struct GroupStats {
    int tubes = 0;
    std::vector<double> fast;
    std::vector<double> ratio;
  };
  std::map<std::string, GroupStats> groups;
  std::vector<double> ratios;
  std::vector<double> fastAll;
  long long worstAllocs = 0;

  for (const bench_boards::Row& row : rows) {
    SnapshotSolverHost host;
    host.board = row.board;
    PuzzuleSolver solver(&host);
    for (int i = 0; i < 5; ++i) solver.PlayPuzzleSolverOnClick();  // warm-up: buffers grow here

    const long long before = g_allocations;
    const double fast = MedianMicros(fastReps, [&] { solver.PlayPuzzleSolverOnClick(); });
    const long long allocs = (g_allocations - before) / fastReps;
    worstAllocs = std::max(worstAllocs, allocs);

    oracle::Solver ref;
    ref.itemCount = row.board.itemCount;
    const oracle::Board board = [&] {
      oracle::Board b;
      for (const ContainerPS& c : row.board.tubes) {
        oracle::Tube t{c.id, c.capacity, {}};
        for (const ItemPS& item : c.items) t.items.push_back(item.color);
        b.push_back(std::move(t));
      }
      return b;
    }();
    const double slow = slowReps > 0 ? MedianMicros(slowReps, [&] { ref.Solve(board); }) : 0.0;
    if (slowReps > 0 && (ref.timer != solver.GetTimer() || ref.answers.size() != solver.answers->size())) {
      std::fprintf(stderr, "solver_bench: %s: the solvers disagree\n", row.id.c_str());
      return 1;
    }
    const double ratio = slow / fast;
    std::printf("%-10s %5zu %4d %6zu %5s %6d %10.2f %10.1f %8.1f %7lld\n", row.id.c_str(), row.board.tubes.size(), row.capacity,
                solver.answers->size(), solver.answers->empty() ? "no" : "yes", solver.GetTimer(), fast, slow, ratio, allocs);
    GroupStats& g = groups[Group(row.id)];
    g.tubes = static_cast<int>(row.board.tubes.size());
    g.fast.push_back(fast);
    g.ratio.push_back(ratio);
    ratios.push_back(ratio);
    fastAll.push_back(fast);
  }

  std::printf("\n%-8s %5s %14s %14s %12s\n", "group", "tubes", "median_fast_us", "max_fast_us", "median_ratio");
  for (const auto& [name, g] : groups) {
    std::printf("%-8s %5d %14.2f %14.2f %12.1f\n", name.c_str(), g.tubes, Median(g.fast),
                *std::max_element(g.fast.begin(), g.fast.end()), Median(g.ratio));
  }
  std::printf(
      "\nall boards: median search %.2f us, median ratio %.1fx (min %.1fx), allocations per search after "
      "warm-up: %lld (worst board)\n",
      Median(fastAll), Median(ratios), *std::min_element(ratios.begin(), ratios.end()), worstAllocs);
  return 0;
}
