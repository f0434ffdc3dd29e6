// The exact solver against the known optima of the benchmark boards, with every solution
// replayed by the pour rule.
#include "solver/optimal_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "../../bench/bench_boards.h"
#include "heap_count.h"

namespace {

// Loads the boards on the first call and returns the same static vector afterwards, so references
// to its rows stay valid. A failed load is reported once, by the test that calls first, and leaves
// the vector empty.
const std::vector<bench_boards::Row>& BenchRows() {
  static const std::vector<bench_boards::Row> rows = [] {
    std::string error;
    auto r = bench_boards::Load(std::string(TUBESORT_SOURCE_DIR) + "/bench/data/boards.tsv", &error);
    EXPECT_FALSE(r.empty()) << error;
    return r;
  }();
  return rows;
}

// An ASSERT here returns from this helper only, so the calling test goes on to its next row; the
// row id in each message tells which board failed.
void CheckRow(const bench_boards::Row& row) {
  const OptimalResult r = SolveOptimal(row.board);
  if (!row.solvable) {
    EXPECT_EQ(r.outcome, OptimalResult::Outcome::kUnsolvable) << row.id;
    return;
  }
  ASSERT_EQ(r.outcome, OptimalResult::Outcome::kSolved) << row.id << " " << r.error;
  EXPECT_EQ(r.moves, row.optimalMoves) << row.id;
  // A lower bound may equal the optimum but not exceed it; one that is too high could make a
  // search discard the shortest solution.
  EXPECT_LE(r.lowerBound, r.moves) << row.id;
  // ReplayMoves changes the board it is given, hence the copy. The move count alone would not show
  // that the moves are legal or end sorted.
  SolverBoard replay = row.board;
  std::string error;
  ASSERT_TRUE(ReplayMoves(replay, r.solution, &error)) << row.id << ": " << error;
  EXPECT_EQ(SortedTubes(replay), replay.itemCount) << row.id;
}

// The figures of tests/solver/optimal_figures.tsv, by board.
struct Figures {
  int moves = -1;  // -1: unsolvable
  size_t expanded = 0;
  size_t stored = 0;
};
std::map<std::string, Figures> RecordedFigures() {
  std::map<std::string, Figures> figures;
  std::ifstream in(std::string(TUBESORT_SOURCE_DIR) + "/tests/solver/optimal_figures.tsv");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("id\t", 0) == 0) continue;
    std::istringstream cols(line);
    std::string id, moves;
    Figures f;
    cols >> id >> moves >> f.expanded >> f.stored;
    f.moves = moves == "-" ? -1 : std::stoi(moves);
    figures[id] = f;
  }
  return figures;
}

// The ratings count the positions the search expands: on every bench board, solvable or not, it
// finds what it found when the shipped ratings were made, in the same number of positions.
void CheckRecordedFigures(bool quickOnly) {
  const auto recorded = RecordedFigures();
  ASSERT_EQ(recorded.size(), BenchRows().size());
  int checked = 0;
  for (const auto& row : BenchRows()) {
    if (quickOnly && row.id.rfind("b13h5-", 0) == 0) continue;
    if (quickOnly && row.id.rfind("b14h6-", 0) == 0 && row.id != "b14h6-04") continue;
    const auto f = recorded.find(row.id);
    ASSERT_NE(f, recorded.end()) << row.id;
    const OptimalResult r = SolveOptimal(row.board);
    EXPECT_EQ(r.moves, f->second.moves) << row.id;
    EXPECT_EQ(r.outcome, f->second.moves >= 0 ? OptimalResult::Outcome::kSolved : OptimalResult::Outcome::kUnsolvable) << row.id;
    EXPECT_EQ(r.expanded, f->second.expanded) << row.id;
    EXPECT_EQ(r.stored, f->second.stored) << row.id;
    ++checked;
  }
  EXPECT_GE(checked, 71);
}

TEST(OptimalSolver, ExpandsAsManyPositionsAsTheRatingsWereMadeWith) { CheckRecordedFigures(true); }
TEST(OptimalSolver, ExpandsAsManyPositionsAsTheRatingsWereMadeWithOnEveryBenchBoardSlow) { CheckRecordedFigures(false); }

TEST(OptimalSolver, KnownOptimaOfTheTwelveColourAndSmallerBoards) {
  int checked = 0;
  for (const auto& row : BenchRows()) {
    const bool quick = row.id.rfind("b10-", 0) == 0 || row.id.rfind("b12-", 0) == 0 || row.id == "b14-00" || row.id == "b14-19";
    if (!quick) continue;
    CheckRow(row);
    ++checked;
  }
  EXPECT_EQ(checked, 42);
}

TEST(OptimalSolver, KnownOptimaOfEveryBenchBoardSlow) {
  for (const auto& row : BenchRows()) CheckRow(row);
}

// Commas separate the tubes, and nothing after the last comma means an empty tube: "ab,ba," has
// three. The leftmost letter is the top ball.
SolverBoard Board(const std::string& text, int capacity) {
  std::string error;
  auto b = solver_board::ParseBoardText(text, capacity, &error);
  EXPECT_TRUE(b.has_value()) << error;
  return b.value_or(SolverBoard{});
}

TEST(OptimalSolver, SmallCases) {
  struct Case {
    const char* name;
    const char* board;
    int capacity;
    OptimalResult::Outcome outcome;
    int moves;
  };
  // An unsolvable board reports -1 moves. For "abab,baba," seven pours do it, by tube index: 0>2,
  // 1>0, 1>2, 0>1, 0>2, 1>0, 1>2; the fourth carries two balls and the sixth three.
  const std::vector<Case> cases = {
      {"already solved", "aaaa,bbbb,", 4, OptimalResult::Outcome::kSolved, 0},
      {"one pour", "a,aaa,bbbb", 4, OptimalResult::Outcome::kSolved, 1},
      {"swap through the spare", "ab,ba,", 2, OptimalResult::Outcome::kSolved, 3},
      {"no move at all", "ab,ba", 2, OptimalResult::Outcome::kUnsolvable, -1},
      {"one spare is not enough", "abca,bcbb,acca,", 4, OptimalResult::Outcome::kUnsolvable, -1},
      {"one spare is enough", "abab,baba,", 4, OptimalResult::Outcome::kSolved, 7},
  };
  for (const Case& c : cases) {
    const OptimalResult r = SolveOptimal(Board(c.board, c.capacity));
    EXPECT_EQ(r.outcome, c.outcome) << c.name;
    EXPECT_EQ(r.moves, c.moves) << c.name;
  }
}

// The least number of moves by breadth-first search over whole boards (tube order ignored).
int BreadthFirstOptimum(const SolverBoard& start) {
  // Sorting the tube strings gives reordered boards the same key; the commas keep "ab,c" and
  // "a,bc" apart.
  auto key = [](const SolverBoard& b) {
    std::vector<std::string> tubes;
    for (const ContainerPS& t : b.tubes) {
      std::string s;
      for (const ItemPS& item : t.items) s += static_cast<char>('a' + static_cast<int>(item.color));
      tubes.push_back(s);
    }
    std::sort(tubes.begin(), tubes.end());
    std::string k;
    for (const std::string& t : tubes) k += t + ",";
    return k;
  };
  std::set<std::string> seen{key(start)};
  std::vector<SolverBoard> layer{start};
  // Each board in a layer is exactly depth pours from the start, so the first sorted one gives the
  // least count. When a layer adds no unseen board the search ends with -1, as SolveOptimal
  // reports for an unsolvable board.
  for (int depth = 0; !layer.empty(); ++depth) {
    std::vector<SolverBoard> next;
    for (const SolverBoard& b : layer) {
      if (SortedTubes(b) == b.itemCount) return depth;
      for (const ContainerPS& o : b.tubes) {
        for (const ContainerPS& d : b.tubes) {
          SolverBoard c = b;
          if (o.id == d.id || !ReplayMoves(c, {OptimalMove{o.id, d.id}}, nullptr)) continue;
          if (seen.insert(key(c)).second) next.push_back(std::move(c));
        }
      }
    }
    layer = std::move(next);
  }
  return -1;
}

TEST(OptimalSolver, EveryTubeSizeAgreesWithBreadthFirstSearch) {
  // The packed positions take a different width per capacity: deal a few boards for each, with
  // colours from both ends of the range.
  uint32_t seed = 7;
  for (int capacity : {1, 2, 3, 4, 5, 6, 7, 12}) {
    const int colours = capacity <= 3 ? 3 : 2;
    for (int deal = 0; deal < 3; ++deal) {
      std::string balls;
      for (int c = 0; c < colours; ++c)
        balls += std::string(static_cast<size_t>(capacity), static_cast<char>('a' + (c * 7 + 10) % 18));
      for (size_t i = balls.size(); i > 1; --i) {
        seed = seed * 1664525u + 1013904223u;
        std::swap(balls[i - 1], balls[(seed >> 8) % i]);
      }
      std::string text;
      for (int t = 0; t < colours; ++t)
        text += balls.substr(static_cast<size_t>(t * capacity), static_cast<size_t>(capacity)) + ",";
      text += ",";  // two empty tubes
      const SolverBoard board = Board(text, capacity);
      const OptimalResult r = SolveOptimal(board);
      const int expected = BreadthFirstOptimum(board);
      EXPECT_EQ(r.moves, expected) << text << " capacity " << capacity;
      SolverBoard replay = board;
      EXPECT_TRUE(ReplayMoves(replay, r.solution, nullptr)) << text;
      if (expected >= 0) {
        EXPECT_EQ(SortedTubes(replay), replay.itemCount) << text;
      }
    }
  }
}

TEST(OptimalSolver, TubeOrderDoesNotChangeTheOptimum) {
  const auto& row = BenchRows()[3];
  SolverBoard shuffled = row.board;
  // Whole tubes move with their ids, so an id no longer tells a tube's place in the vector.
  std::reverse(shuffled.tubes.begin(), shuffled.tubes.end());
  const OptimalResult r = SolveOptimal(shuffled);
  ASSERT_EQ(r.outcome, OptimalResult::Outcome::kSolved);
  EXPECT_EQ(r.moves, row.optimalMoves);
  std::string error;
  ASSERT_TRUE(ReplayMoves(shuffled, r.solution, &error)) << error;  // ids of the reordered board
  EXPECT_EQ(SortedTubes(shuffled), shuffled.itemCount);
}

TEST(OptimalSolver, UnevenColourCountsAreSearchedWithoutTheBound) {
  // Five balls of one colour: one full tube of it wins, a ball stays elsewhere.
  SolverBoard b = Board("aaa,aa,", 4);
  // The goal is itemCount sorted tubes, here one. Pouring aa onto aaa carries 4 - 3 = 1 ball and
  // leaves aaaa and a.
  b.itemCount = 1;
  const OptimalResult r = SolveOptimal(b);
  ASSERT_EQ(r.outcome, OptimalResult::Outcome::kSolved);
  EXPECT_EQ(r.moves, 1);
}

TEST(OptimalSolver, RefusesBadBoardsAndGivesUpAtTheLimit) {
  SolverBoard mixed = Board("ab,ba,", 2);
  mixed.tubes[2].capacity = 3;
  EXPECT_EQ(SolveOptimal(mixed).outcome, OptimalResult::Outcome::kInvalid);
  EXPECT_EQ(SolveOptimal(SolverBoard{}).outcome, OptimalResult::Outcome::kInvalid);

  OptimalOptions tight;
  // Too few positions for this board: the search must report that it gave up, not that the board
  // is unsolvable.
  tight.maxPositions = 5;
  const OptimalResult r = SolveOptimal(BenchRows()[0].board, tight);
  EXPECT_EQ(r.outcome, OptimalResult::Outcome::kGaveUp);
  EXPECT_FALSE(r.error.empty());
}

// The memory bound holds at the allocation that would cross it, not some expansions later: the
// heap the search takes never passes the bound, and a search that needs more gives up.
TEST(OptimalSolver, TheMemoryBoundHoldsAtEveryAllocation) {
  const auto hardest = std::find_if(BenchRows().begin(), BenchRows().end(), [](const auto& r) { return r.id == "b14h6-01"; });
  ASSERT_NE(hardest, BenchRows().end());
  for (const size_t bound : {size_t{64} << 10, size_t{1} << 20, size_t{3} << 20, size_t{6} << 20}) {
    OptimalOptions options;
    options.maxBytes = bound;
    OptimalResult r;
    const long long peak = heap::PeakOf([&] { r = SolveOptimal(hardest->board, options); });
    EXPECT_EQ(r.outcome, OptimalResult::Outcome::kGaveUp) << bound;
    EXPECT_NE(r.error.find("memory bound"), std::string::npos) << r.error;
    EXPECT_LE(r.peakBytes, bound);
    // Beside the bounded parts: a few kilobytes of fixed buffers and the answer's text.
    EXPECT_LE(peak, static_cast<long long>(bound + (16u << 10))) << bound;
    EXPECT_GT(peak, static_cast<long long>(bound / 2)) << "the search stopped well short of its bound";
  }
}

TEST(OptimalSolver, ReplayRefusesIllegalMoves) {
  SolverBoard b = Board("aaaa,ba,b", 4);
  b.itemCount = 2;
  std::string error;
  EXPECT_FALSE(ReplayMoves(b, {{0, 2}}, &error));  // a sorted tube is not picked up
  // Tube 0 shows a and tube 2 shows b, so the colours forbid this pour too; the text proves that
  // the sorted rule is the one reported.
  EXPECT_NE(error.find("sorted"), std::string::npos);
  EXPECT_FALSE(ReplayMoves(b, {{1, 0}}, &error));  // full
  EXPECT_FALSE(ReplayMoves(b, {{1, 7}}, &error));  // no such tube
  EXPECT_TRUE(ReplayMoves(b, {{1, 2}}, &error)) << error;
}

}  // namespace

// The search in steps (the web build runs it in slices of the main loop) pauses every time it
// may and still finds what the whole run finds: the same moves, positions and outcome.
TEST(OptimalSolver, TheSearchInStepsFindsWhatTheWholeRunFinds) {
  int boards = 0;
  for (const auto& row : BenchRows()) {
    if (row.id.rfind("b10-", 0) != 0 && row.id.rfind("b12-0", 0) != 0) continue;
    const OptimalResult whole = SolveOptimal(row.board);
    OptimalSearch search(row.board, OptimalOptions{});
    int calls = 0;
    std::optional<OptimalResult> stepped;
    while (!stepped && calls < 1'000'000) {
      stepped = search.Run([] { return true; });
      ++calls;
    }
    ASSERT_TRUE(stepped.has_value()) << row.id;
    EXPECT_EQ(stepped->outcome, whole.outcome) << row.id;
    EXPECT_EQ(stepped->solution, whole.solution) << row.id;
    EXPECT_EQ(stepped->expanded, whole.expanded) << row.id;
    EXPECT_EQ(stepped->stored, whole.stored) << row.id;
    if (whole.expanded > 64) {
      EXPECT_GT(calls, 1) << row.id << ": the search never paused";
    }
    ++boards;
  }
  EXPECT_GT(boards, 10);
  // A budget reached between two steps ends the search as it ends the whole run.
  OptimalOptions small;
  small.maxPositions = 50;
  OptimalSearch limited(Board("abcd,bcda,cdab,dabc,,", 4), small);
  std::optional<OptimalResult> r;
  while (!r) r = limited.Run([] { return true; });
  EXPECT_EQ(r->outcome, SolveOptimal(Board("abcd,bcda,cdab,dabc,,", 4), small).outcome);
}
