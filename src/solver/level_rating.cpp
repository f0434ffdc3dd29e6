/*
 * Rates how hard a board is, and gives boards a text that ignores colour names and tube order.
 * RateBoard runs the exact search from the start, then the game's own search under its budget,
 * then the exact search again from each distinct position one move on; RatingScore folds those
 * figures into one number. CanonicalBoard stands apart from the rating: it turns the tubes into
 * colour lists for Canonicaliser, which looks for the smallest text.
 */
#include "solver/level_rating.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace {

using Tube = std::vector<int>;  // colours bottom first

// The minimum over every order of the tubes of the text with colours named by first use.
// Tubes are taken greedily, the one with the smallest text under the names given so far; ties
// are each followed, so the result does not depend on the order the tubes came in.
class Canonicaliser {
 public:
  explicit Canonicaliser(std::vector<Tube> tubes) : tubes_(std::move(tubes)) {}

  std::string Run() {
    std::array<int, kColorCount> names{};
    names.fill(-1);
    std::vector<bool> used(tubes_.size(), false);
    std::string text;
    Step(names, 0, used, text);
    return best_;
  }

 private:
  // Takes the names by value, so trying one tube names no colours for the others. The size digit
  // leads, so emptier tubes sort first; with nothing named yet, a tube of colours 5, 5, 2 gives
  // "3aab".
  static std::string Named(const Tube& t, std::array<int, kColorCount> names, int next) {
    std::string s(1, static_cast<char>('0' + t.size()));
    for (int c : t) {
      int& n = names[static_cast<size_t>(c)];
      if (n < 0) n = next++;
      s += static_cast<char>('a' + n);
    }
    return s;
  }

  void Step(std::array<int, kColorCount>& names, int next, std::vector<bool>& used, std::string& text) {
    if (!best_.empty() && text.compare(0, text.size(), best_, 0, text.size()) > 0) return;  // already beaten
    std::string smallest;
    std::vector<size_t> ties;
    std::set<Tube> tried;
    for (size_t i = 0; i < tubes_.size(); ++i) {
      if (used[i]) continue;
      const std::string s = Named(tubes_[i], names, next);
      if (ties.empty() || s < smallest) {
        smallest = s;
        ties.assign(1, i);
      } else if (s == smallest) {
        ties.push_back(i);
      }
    }
    if (ties.empty()) {
      if (best_.empty() || text < best_) best_ = text;
      return;
    }
    // Tied tubes read the same now but may name different colours, which changes the texts of the
    // tubes left, so each gets its own branch. Names, used marks and text are put back after it.
    for (size_t i : ties) {
      if (!tried.insert(tubes_[i]).second) continue;  // the same stack: the same branch
      std::array<int, kColorCount> saved = names;
      int n = next;
      for (int c : tubes_[i]) {
        if (names[static_cast<size_t>(c)] < 0) names[static_cast<size_t>(c)] = n++;
      }
      used[i] = true;
      const size_t length = text.size();
      text += smallest;
      text += ',';
      Step(names, n, used, text);
      text.resize(length);
      used[i] = false;
      names = saved;
    }
  }

  std::vector<Tube> tubes_;
  std::string best_;
};

// The positions one legal move from the board, each once (up to the order of tubes).
std::vector<SolverBoard> FirstMoves(const SolverBoard& board) {
  std::vector<SolverBoard> out;
  std::set<std::vector<std::vector<int>>> seen;
  for (const ContainerPS& o : board.tubes) {
    for (const ContainerPS& d : board.tubes) {
      if (o.id == d.id) continue;
      SolverBoard child = board;
      // ReplayMoves changes the board it is given, hence the copy. It refuses a sorted origin and
      // a pour the rule does not allow.
      if (!ReplayMoves(child, {OptimalMove{o.id, d.id}}, nullptr)) continue;
      std::vector<std::vector<int>> key;
      for (const ContainerPS& t : child.tubes) {
        std::vector<int> colours;
        for (const ItemPS& item : t.items) colours.push_back(static_cast<int>(item.color));
        key.push_back(std::move(colours));
      }
      // With the stacks sorted, pouring one tube into either of two empty ones gives the same key,
      // so that position counts once.
      std::sort(key.begin(), key.end());
      if (seen.insert(std::move(key)).second) out.push_back(std::move(child));
    }
  }
  return out;
}

}  // namespace

// An optimum of 10, 1023 positions, 1 dead end among 4 first moves and a game plan of 14 moves
// give 10 + 20 + 2.5 + 2 = 34.5.
double RatingScore(const LevelRating& r) {
  if (!r.valid || r.optimalMoves < 0) return 0;
  double score = r.optimalMoves + 2.0 * std::log2(1.0 + static_cast<double>(r.positions));
  if (r.firstMoves > 0) score += 10.0 * r.deadEnds / r.firstMoves;
  if (r.gamePlans) score += 0.5 * std::max(0, r.gamePlanMoves - r.optimalMoves);
  return score;
}

LevelRating RateBoard(const SolverBoard& board, const RatingOptions& options) {
  LevelRating r;
  r.tubes = static_cast<int>(board.tubes.size());
  r.colours = board.itemCount;
  OptimalOptions exact;
  exact.maxPositions = options.maxPositions;
  const OptimalResult start = SolveOptimal(board, exact);
  if (start.outcome == OptimalResult::Outcome::kInvalid) {
    r.error = start.error;
    return r;
  }
  r.valid = true;
  r.positions = start.expanded;
  r.peakBytes = start.peakBytes;
  r.exact = start.outcome != OptimalResult::Outcome::kGaveUp;
  r.unsolvable = start.outcome == OptimalResult::Outcome::kUnsolvable;
  // A search that gave up leaves -1 here just as an unsolvable board does; `exact` and
  // `unsolvable` tell the two apart.
  if (start.outcome == OptimalResult::Outcome::kSolved) r.optimalMoves = start.moves;

  SnapshotSolverHost host;
  host.board = board;
  PuzzuleSolver game(&host);
  game.stopSearchingTime = options.budget;
  r.gamePlans = game.PlayPuzzleSolverOnClick();
  r.gamePlanMoves = r.gamePlans ? static_cast<int>(game.answers->size()) : 0;
  r.gameExpansions = game.GetTimer();

  // A board that is already sorted (0 moves) or has no known optimum skips this, so its first-move
  // counts stay 0.
  if (options.firstMoves && r.optimalMoves > 0) {
    for (const SolverBoard& child : FirstMoves(board)) {
      ++r.firstMoves;
      const OptimalResult c = SolveOptimal(child, exact);
      r.peakBytes = std::max(r.peakBytes, c.peakBytes);
      if (c.outcome == OptimalResult::Outcome::kUnsolvable) ++r.deadEnds;
      // A first move lies on a shortest solution when the rest takes exactly one move less: 11
      // after it for an optimum of 12.
      if (c.outcome == OptimalResult::Outcome::kSolved && c.moves == r.optimalMoves - 1) ++r.optimalFirstMoves;
      // Such a child is not counted as a dead end, so deadEnds is a lower bound once this happens.
      if (c.outcome == OptimalResult::Outcome::kGaveUp) r.exact = false;
    }
  }
  r.score = RatingScore(r);
  return r;
}

std::string CanonicalBoard(const SolverBoard& board) {
  std::vector<Tube> tubes;
  for (const ContainerPS& t : board.tubes) {
    Tube colours;
    // The clamp keeps the colour a valid index into the name table of kColorCount entries.
    for (const ItemPS& item : t.items) colours.push_back(std::clamp(static_cast<int>(item.color), 0, kColorCount - 1));
    tubes.push_back(std::move(colours));
  }
  return Canonicaliser(std::move(tubes)).Run();
}
