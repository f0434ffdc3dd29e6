#include "solver/optimal_solver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>

#include "solver/tube_pack.h"

using tube_pack::Word;

namespace {

constexpr int kMaxTubes = 64;

uint64_t Scramble(Word w) { return tube_pack::Mix(w ^ 0x5bd1e9955bd1e995ULL); }

// Tube-order-free hash: the sum over the tubes.
uint64_t KeyHash(const Word* w, int n) {
  uint64_t h = 0;
  for (int i = 0; i < n; ++i) h += Scramble(w[i]);
  return h;
}

void SortTubes(Word* w, int n) {
  for (int i = 1; i < n; ++i) {
    const Word x = w[i];
    int j = i - 1;
    while (j >= 0 && w[j] > x) {
      w[j + 1] = w[j];
      --j;
    }
    w[j + 1] = x;
  }
}

class AStar {
 public:
  AStar(int tubes, int capacity, int itemCount, bool bounded, const OptimalOptions& options)
      : n_(tubes), capacity_(capacity), itemCount_(itemCount), bounded_(bounded), maxPositions_(options.maxPositions),
        maxSeconds_(options.maxSeconds), cancel_(options.cancel), started_(std::chrono::steady_clock::now()) {}

  // The time bound or the cancel flag, looked at every 1024 expansions.
  bool ShouldStop() const {
    if ((expanded_ & 1023) != 0) return false;
    if (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed)) return true;
    if (maxSeconds_ <= 0) return false;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count() > maxSeconds_;
  }

  int Bound(const Word* w) const {
    if (!bounded_) return 0;
    int runs = 0;
    uint32_t bottoms = 0;
    for (int i = 0; i < n_; ++i) {
      runs += tube_pack::Runs(w[i]);
      if (tube_pack::Count(w[i]) > 0) bottoms |= 1u << static_cast<int>(tube_pack::ColorAt(w[i], 0));
    }
    int colours = 0;
    for (; bottoms != 0; bottoms &= bottoms - 1) ++colours;
    return runs - colours;
  }

  bool IsGoal(const Word* w) const {
    int sorted = 0;
    for (int i = 0; i < n_; ++i) sorted += tube_pack::IsSorted(w[i], capacity_) ? 1 : 0;
    return sorted == itemCount_;
  }

  // Finds the node of `key` (sorted), or -1.
  int64_t Find(const Word* key, uint64_t hash) const {
    if (slots_.empty()) return -1;
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask; slots_[i] != 0; i = (i + 1) & mask) {
      const uint32_t node = slots_[i] - 1;
      if (hashes_[node] == hash && std::equal(key, key + n_, keys_.begin() + static_cast<std::ptrdiff_t>(node) * n_)) {
        return node;
      }
    }
    return -1;
  }

  uint32_t Insert(const Word* key, uint64_t hash, uint32_t parent, int g, int bound) {
    if ((hashes_.size() + 1) * 2 > slots_.size()) Grow();
    const auto node = static_cast<uint32_t>(hashes_.size());
    keys_.insert(keys_.end(), key, key + n_);
    hashes_.push_back(hash);
    parent_.push_back(parent);
    g_.push_back(static_cast<uint16_t>(g));
    bound_.push_back(static_cast<uint16_t>(bound));
    closed_.push_back(0);
    Place(node);
    return node;
  }

  void Push(uint32_t node) {
    const size_t f = static_cast<size_t>(g_[node]) + bound_[node];
    if (open_.size() <= f) open_.resize(f + 1);
    open_[f].push_back(node);
    if (f < lowestOpen_) lowestOpen_ = f;
  }

  // Runs the search from `start` (sorted). Returns the goal node, or -1 when the positions
  // ran out (unsolvable), or -2 when the limit was hit.
  int64_t Run(const Word* start) {
    const uint32_t root = Insert(start, KeyHash(start, n_), std::numeric_limits<uint32_t>::max(), 0, Bound(start));
    if (IsGoal(start)) return root;
    Push(root);
    std::array<Word, kMaxTubes> cur{};
    std::array<Word, kMaxTubes> child{};
    for (;;) {
      while (lowestOpen_ < open_.size() && open_[lowestOpen_].empty()) ++lowestOpen_;
      if (lowestOpen_ >= open_.size()) return -1;
      const uint32_t node = open_[lowestOpen_].back();
      open_[lowestOpen_].pop_back();
      if (closed_[node] != 0) continue;
      if (static_cast<size_t>(g_[node]) + bound_[node] != lowestOpen_) continue;  // an older entry
      closed_[node] = 1;
      ++expanded_;
      if (ShouldStop()) return -2;
      const int g = g_[node];
      if (!bounded_ && IsGoal(&keys_[static_cast<size_t>(node) * n_])) return node;
      std::copy_n(keys_.begin() + static_cast<std::ptrdiff_t>(node) * n_, n_, cur.begin());
      const uint64_t hash = hashes_[node];

      for (int o = 0; o < n_; ++o) {
        const Word wo = cur[static_cast<size_t>(o)];
        if (tube_pack::Count(wo) == 0 || tube_pack::IsSorted(wo, capacity_)) continue;
        if (o > 0 && cur[static_cast<size_t>(o - 1)] == wo) continue;  // same stack as the previous tube
        const bool uniform = tube_pack::IsSameColor(wo);
        for (int d = 0; d < n_; ++d) {
          if (d == o) continue;
          const Word wd = cur[static_cast<size_t>(d)];
          const int prev = d - 1 == o ? d - 2 : d - 1;
          if (prev >= 0 && cur[static_cast<size_t>(prev)] == wd) continue;  // same as an earlier destination
          if (uniform && tube_pack::Count(wd) == 0) continue;  // the same position again
          const int carried = tube_pack::PourCount(wo, wd, capacity_);
          if (carried == 0) continue;
          const Word no = tube_pack::Pop(wo, carried);
          const Word nd = tube_pack::Push(wd, tube_pack::Top(wo), carried);
          std::copy_n(cur.begin(), n_, child.begin());
          child[static_cast<size_t>(o)] = no;
          child[static_cast<size_t>(d)] = nd;
          SortTubes(child.data(), n_);
          const uint64_t h = hash - Scramble(wo) - Scramble(wd) + Scramble(no) + Scramble(nd);
          const int64_t found = Find(child.data(), h);
          if (found >= 0) {
            const auto c = static_cast<uint32_t>(found);
            if (closed_[c] == 0 && g + 1 < g_[c]) {
              g_[c] = static_cast<uint16_t>(g + 1);
              parent_[c] = node;
              Push(c);
            }
            continue;
          }
          const int bound = Bound(child.data());
          const uint32_t c = Insert(child.data(), h, node, g + 1, bound);
          // With the bound, a goal reached from a node taken at the lowest f is optimal.
          if (bounded_ && bound == 0 && IsGoal(child.data())) return c;
          if (hashes_.size() > maxPositions_) return -2;
          Push(c);
        }
      }
    }
  }

  // The keys from the root to `node`.
  std::vector<std::vector<Word>> Path(uint32_t node) const {
    std::vector<std::vector<Word>> path;
    for (uint32_t v = node; v != std::numeric_limits<uint32_t>::max(); v = parent_[v]) {
      const auto first = keys_.begin() + static_cast<std::ptrdiff_t>(v) * n_;
      path.emplace_back(first, first + n_);
    }
    std::reverse(path.begin(), path.end());
    return path;
  }

  int G(uint32_t node) const { return g_[node]; }
  size_t expanded() const { return expanded_; }
  size_t stored() const { return hashes_.size(); }

 private:
  void Place(uint32_t node) {
    const size_t mask = slots_.size() - 1;
    size_t i = hashes_[node] & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = node + 1;
  }
  void Grow() {
    slots_.assign(std::max<size_t>(1 << 12, slots_.size() * 2), 0u);
    for (uint32_t v = 0; v < hashes_.size(); ++v) Place(v);
  }

  int n_;
  int capacity_;
  int itemCount_;
  bool bounded_;
  size_t maxPositions_;
  double maxSeconds_;
  const std::atomic<bool>* cancel_;
  std::chrono::steady_clock::time_point started_;
  std::vector<Word> keys_;  // n_ sorted tubes per node
  std::vector<uint64_t> hashes_;
  std::vector<uint32_t> parent_;
  std::vector<uint16_t> g_;
  std::vector<uint16_t> bound_;
  std::vector<uint8_t> closed_;
  std::vector<uint32_t> slots_;
  std::vector<std::vector<uint32_t>> open_;  // by f; last in, first out within one f
  size_t lowestOpen_ = 0;
  size_t expanded_ = 0;
};

bool Fail(std::string* error, std::string why) {
  if (error != nullptr) *error = std::move(why);
  return false;
}

std::vector<Word> Words(const SolverBoard& board) {
  std::vector<Word> w;
  for (const ContainerPS& t : board.tubes) {
    Word x = tube_pack::Empty();
    for (const ItemPS& item : t.items) x = tube_pack::Push(x, item.color, 1);
    w.push_back(x);
  }
  return w;
}

}  // namespace

int SortedTubes(const SolverBoard& board) {
  int sorted = 0;
  for (const ContainerPS& t : board.tubes) sorted += t.IsContainerSorted() ? 1 : 0;
  return sorted;
}

bool ReplayMoves(SolverBoard& board, const std::vector<OptimalMove>& moves, std::string* error) {
  auto byId = [&board](int32_t id) -> ContainerPS* {
    for (ContainerPS& t : board.tubes) {
      if (t.id == id) return &t;
    }
    return nullptr;
  };
  for (size_t i = 0; i < moves.size(); ++i) {
    ContainerPS* o = byId(moves[i].from);
    ContainerPS* d = byId(moves[i].to);
    const std::string where = "move " + std::to_string(i + 1) + " (" + std::to_string(moves[i].from) + ">" +
                              std::to_string(moves[i].to) + ")";
    if (o == nullptr || d == nullptr || o == d) return Fail(error, where + ": no such tubes");
    if (o->IsContainerSorted()) return Fail(error, where + ": the origin is sorted");
    const int carried = pour_rule::PourCount(
        o->items.size(), [o](int k) { return o->items[k].color; }, d->items.size(),
        [d](int k) { return d->items[k].color; }, d->capacity);
    if (carried == 0) return Fail(error, where + ": the pour rule refuses it");
    for (int k = 0; k < carried; ++k) d->AddItem(*o->RemoveFromLast());
  }
  return true;
}

OptimalResult SolveOptimal(const SolverBoard& board, const OptimalOptions& options) {
  OptimalResult result;
  const int n = static_cast<int>(board.tubes.size());
  if (n < 1 || n > kMaxTubes) {
    result.error = "a board needs 1.." + std::to_string(kMaxTubes) + " tubes";
    return result;
  }
  const int capacity = board.tubes.front().capacity;
  for (const ContainerPS& t : board.tubes) {
    if (t.capacity != capacity) {
      result.error = "all tubes must have one capacity";
      return result;
    }
    if (t.items.size() > t.capacity) {
      result.error = "tube " + std::to_string(t.id) + " holds more balls than it can";
      return result;
    }
    for (const ItemPS& item : t.items) {
      if (!IsBallColor(item.color)) {
        result.error = "tube " + std::to_string(t.id) + " holds a ball without a colour";
        return result;
      }
    }
  }
  if (capacity < 1 || capacity > tube_pack::kMaxBalls) {
    result.error = "capacity must be 1.." + std::to_string(tube_pack::kMaxBalls);
    return result;
  }
  const bool wellFormed = solver_board::IsWellFormed(board, nullptr);

  const std::vector<Word> actual = Words(board);
  std::vector<Word> start = actual;
  SortTubes(start.data(), n);
  AStar search(n, capacity, board.itemCount, wellFormed, options);
  result.lowerBound = search.Bound(start.data());
  const int64_t goal = search.Run(start.data());
  result.expanded = search.expanded();
  result.stored = search.stored();
  if (goal == -1) {
    result.outcome = OptimalResult::Outcome::kUnsolvable;
    return result;
  }
  if (goal == -2) {
    result.outcome = OptimalResult::Outcome::kGaveUp;
    result.error = "gave up after " + std::to_string(result.stored) + " positions";
    return result;
  }

  // Turn the chain of positions into moves between the board's own tubes.
  const auto path = search.Path(static_cast<uint32_t>(goal));
  std::vector<Word> w = actual;
  std::vector<Word> probe(static_cast<size_t>(n));
  for (size_t step = 1; step < path.size(); ++step) {
    bool found = false;
    for (int o = 0; o < n && !found; ++o) {
      const Word wo = w[static_cast<size_t>(o)];
      if (tube_pack::Count(wo) == 0 || tube_pack::IsSorted(wo, capacity)) continue;
      for (int d = 0; d < n && !found; ++d) {
        if (d == o) continue;
        const int carried = tube_pack::PourCount(wo, w[static_cast<size_t>(d)], capacity);
        if (carried == 0) continue;
        probe = w;
        probe[static_cast<size_t>(o)] = tube_pack::Pop(wo, carried);
        probe[static_cast<size_t>(d)] = tube_pack::Push(w[static_cast<size_t>(d)], tube_pack::Top(wo), carried);
        std::vector<Word> sorted = probe;
        SortTubes(sorted.data(), n);
        if (sorted == path[step]) {
          result.solution.push_back(OptimalMove{board.tubes[static_cast<size_t>(o)].id, board.tubes[static_cast<size_t>(d)].id});
          w = probe;
          found = true;
        }
      }
    }
    if (!found) {
      result.error = "internal: no move between two positions of the path";
      return result;
    }
  }
  result.outcome = OptimalResult::Outcome::kSolved;
  result.moves = static_cast<int>(result.solution.size());
  return result;
}
