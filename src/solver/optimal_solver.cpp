#include "solver/optimal_solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "solver/tube_pack.h"

using tube_pack::Word;

namespace {

constexpr int kMaxTubes = 64;
constexpr uint64_t kNodeMask = 0xffffffffULL;
constexpr uint32_t kNoParent = std::numeric_limits<uint32_t>::max();
constexpr uint32_t kBlockShift = 12;  // nodes per arena block: 4096
constexpr uint32_t kBlockNodes = 1u << kBlockShift;
constexpr size_t kPollEvery = 1024;  // expansions between two looks at the budget
constexpr size_t kPauseEvery = 32;   // expansions between two looks at a resumable run's pause
constexpr int64_t kPaused = -3;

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

// Slot masks: kLowBits[n] has bit 5i set for the slots i in 1..n-1 (the balls that have one below).
constexpr std::array<Word, tube_pack::kMaxBalls + 1> kAboveBits = [] {
  std::array<Word, tube_pack::kMaxBalls + 1> m{};
  for (int n = 2; n <= tube_pack::kMaxBalls; ++n)
    m[static_cast<size_t>(n)] = m[static_cast<size_t>(n - 1)] | Word{1} << (5 * (n - 1));
  return m;
}();

// The runs of a stack (tube_pack::Runs) without a loop: a slot starts a run when its colour
// differs from the slot below.
int FastRuns(Word w) {
  const int count = tube_pack::Count(w);
  if (count == 0) return 0;
  const Word x = w ^ (w << 5);
  const Word any = x | x >> 1 | x >> 2 | x >> 3 | x >> 4;
  // The marks sit one a slot (bit 5i); one multiplication sums them into the top slot.
  const Word marks = (any & kAboveBits[static_cast<size_t>(count)]) >> 5;
  return 1 + static_cast<int>((marks * tube_pack::kOnes[tube_pack::kMaxBalls]) >> (5 * (tube_pack::kMaxBalls - 1)) & 31u);
}

size_t Capacity(const auto& v) { return v.capacity() * sizeof(v[0]); }

// A key lane: the number of a tube's stack in the search's table of stacks.
template <class Lane>
void StoreLane(uint64_t* key, int i, Lane v) {
  std::memcpy(reinterpret_cast<unsigned char*>(key) + static_cast<size_t>(i) * sizeof(Lane), &v, sizeof(Lane));
}

// Every stack a tube can show in one search, numbered in the order of their words (the order a
// position keeps its tubes in), with what the search asks of each. A pour takes balls off a
// tube's top and adds balls of the top's own colour (of any colour onto an empty tube), so a
// tube always holds a bottom part of what it held at the start with more of that part's top
// colour on it, or balls of one colour only: n tubes of capacity c show at most
// n c (c + 1) / 2 + 32 c + 1 stacks, numbers of 15 bits.
class StackTable {
 public:
  static constexpr uint16_t kNone = 0xffff;

  struct Stack {
    uint64_t hash;  // a position's hash is the sum over its tubes: every bit mixed, once a stack
    uint8_t count;
    uint8_t runs;
    uint8_t top;      // the colour on top, when not empty
    uint8_t bottom;   // the colour at the bottom, when not empty
    uint8_t topRun;   // balls in the run on top
    uint8_t sorted;   // full and of one colour
    uint8_t uniform;  // of one colour (or empty)
    uint16_t lower;   // this stack less its top ball (kNone when empty)
    uint16_t upper;   // this stack with one more ball of its top colour (kNone when empty or full)
  };

  static size_t MostStacks(int tubes, int capacity) {
    const auto c = static_cast<size_t>(capacity);
    return static_cast<size_t>(tubes) * c * (c + 1) / 2 + (tube_pack::kMaxColorValue + 1) * c + 1;
  }
  static size_t BytesFor(size_t most) { return most * (sizeof(Word) + sizeof(Stack)); }

  // Numbers every stack the tubes `start` can come to (at most MostStacks of them).
  void Build(const Word* start, int n, int capacity, size_t most) {
    words_.reserve(most);
    words_.push_back(tube_pack::Empty());
    uint32_t colours = 0;
    for (int i = 0; i < n; ++i) {
      const Word w = start[i];
      const int count = tube_pack::Count(w);
      for (int p = 1; p <= count; ++p) {
        const Word part = tube_pack::Pop(w, count - p);
        const ColorCode top = tube_pack::Top(part);
        colours |= 1u << static_cast<int>(top);
        for (int k = 0; p + k <= capacity; ++k) words_.push_back(tube_pack::Push(part, top, k));
      }
    }
    for (uint32_t c = colours; c != 0; c &= c - 1) {
      const auto colour = static_cast<ColorCode>(std::countr_zero(c));
      for (int k = 1; k <= capacity; ++k) words_.push_back(tube_pack::Push(tube_pack::Empty(), colour, k));
    }
    std::sort(words_.begin(), words_.end());
    words_.erase(std::unique(words_.begin(), words_.end()), words_.end());
    stacks_.reserve(words_.size());
    for (const Word w : words_) {
      const int count = tube_pack::Count(w);
      const ColorCode top = count > 0 ? tube_pack::Top(w) : ColorCode{};
      Stack s{};
      s.hash = tube_pack::Mix(w ^ 0x5bd1e9955bd1e995ULL);
      s.count = static_cast<uint8_t>(count);
      s.runs = static_cast<uint8_t>(FastRuns(w));
      s.top = static_cast<uint8_t>(static_cast<int>(top));
      s.bottom = static_cast<uint8_t>(count > 0 ? static_cast<int>(tube_pack::ColorAt(w, 0)) : 0);
      s.topRun = static_cast<uint8_t>(pour_rule::TopRunLength(count, tube_pack::Colors{w}));
      s.sorted = tube_pack::IsSorted(w, capacity) ? 1 : 0;
      s.uniform = tube_pack::IsSameColor(w) ? 1 : 0;
      s.lower = count > 0 ? Find(tube_pack::Pop(w, 1)) : kNone;
      s.upper = count > 0 && count < capacity ? Find(tube_pack::PushOne(w, top)) : kNone;
      stacks_.push_back(s);
    }
    first_.fill(kNone);
    for (uint32_t c = colours; c != 0; c &= c - 1) {
      first_[static_cast<size_t>(std::countr_zero(c))] =
          Find(tube_pack::PushOne(tube_pack::Empty(), static_cast<ColorCode>(std::countr_zero(c))));
    }
  }

  // The number of a stack, kNone when it is none the tubes can come to.
  uint16_t Find(Word w) const {
    const auto it = std::lower_bound(words_.begin(), words_.end(), w);
    return it != words_.end() && *it == w ? static_cast<uint16_t>(it - words_.begin()) : kNone;
  }

  const Stack& operator[](uint16_t id) const { return stacks_[id]; }
  Word word(uint16_t id) const { return words_[id]; }

  // The stack `id` less its `n` top balls, and with `n` more balls of `color` (its top colour
  // when not empty): the pour rule's results, which the numbering holds.
  uint16_t Less(uint16_t id, int n) const {
    for (; n > 0; --n) id = stacks_[id].lower;
    return id;
  }
  uint16_t More(uint16_t id, uint8_t color, int n) const {
    if (stacks_[id].count == 0) {
      id = first_[color];
      --n;
    }
    for (; n > 0; --n) id = stacks_[id].upper;
    return id;
  }

 private:
  std::vector<Word> words_;  // sorted
  std::vector<Stack> stacks_;
  std::array<uint16_t, tube_pack::kMaxColorValue + 1> first_{};  // one ball of each colour
};

// A position's key: its tubes' stack numbers in order, four 16-bit lanes a word, the lowest
// first, in K words (zero lanes past the tubes).
template <size_t K>
struct KeyWords {
  static constexpr uint64_t kTops = 0x8000800080008000ULL;
  static constexpr uint64_t kOnes = 0x0001000100010001ULL;

  // How many lanes hold a number up to `v` (the zero lanes past the tubes too).
  static int UpTo(const uint64_t* key, uint16_t v) {
    // A lane's top bit is free (numbers have 15 bits): (x | top) - (v + 1) keeps it exactly when x > v.
    const uint64_t above = kOnes * (static_cast<uint64_t>(v) + 1);
    uint64_t sum = 0;
    for (size_t j = 0; j < K; ++j) sum += (~((key[j] | kTops) - above) & kTops) >> 15;
    return static_cast<int>((sum * kOnes) >> 48);
  }

  // The child's key from its parent's (`parent`, its lanes also as `ids`, of n tubes): tubes o
  // and d replaced by stacks a and b, in order. The other tubes keep their order: counted among
  // them, the tubes after o and after d come one and two places further in the parent, those
  // after a and after b one and two places further in the child. Between those four marks the
  // lanes move as one block: each is copied whole (a key's length, running past its end into
  // the room behind, which the next block or the padding overwrites), the new lanes last.
  // `ids` has room for n + 4 K lanes, `out` for n + 4 K + 2.
  static void Splice(const uint64_t* parent, const uint16_t* ids, int n, int o, int d, uint16_t a, uint16_t b, uint64_t* out) {
    if (b < a) std::swap(a, b);
    const int lo = std::min(o, d);
    const int hi = std::max(o, d) - 1;  // counted among the kept tubes
    const uint16_t wo = ids[o];
    const uint16_t wd = ids[d];
    const int padding = static_cast<int>(4 * K) - n;
    const int placeA = UpTo(parent, a) - padding - (wo <= a ? 1 : 0) - (wd <= a ? 1 : 0);
    const int placeB = UpTo(parent, b) - padding - (wo <= b ? 1 : 0) - (wd <= b ? 1 : 0);
    // The marks in order: the two pairs merged.
    const int middle1 = std::max(lo, placeA);
    const int middle2 = std::min(hi, placeB);
    const int marks[] = {0, std::min(lo, placeA), std::min(middle1, middle2), std::max(middle1, middle2), std::max(hi, placeB)};
    auto* lanes = reinterpret_cast<unsigned char*>(out);
    const auto* from = reinterpret_cast<const unsigned char*>(ids);
    for (const int q : marks) {
      const int source = q + (q >= lo ? 1 : 0) + (q >= hi ? 1 : 0);
      const int place = q + (q >= placeA ? 1 : 0) + (q >= placeB ? 1 : 0);
      std::memcpy(lanes + 2 * static_cast<size_t>(place), from + 2 * static_cast<size_t>(source), 8 * K);
    }
    std::memcpy(lanes + 2 * static_cast<size_t>(placeA), &a, 2);
    std::memcpy(lanes + 2 * static_cast<size_t>(placeB + 1), &b, 2);
    if (padding > 0) out[K - 1] &= (uint64_t{1} << (16 * (4 - padding))) - 1;
  }
};

using SpliceFn = void (*)(const uint64_t*, const uint16_t*, int, int, int, uint16_t, uint16_t, uint64_t*);
constexpr size_t kMostKeyWords = 16;  // 64 tubes
constexpr auto kSplices = []<size_t... K>(std::index_sequence<K...>) {
  return std::array<SpliceFn, sizeof...(K)>{&KeyWords<K>::Splice...};
}
(std::make_index_sequence<kMostKeyWords + 1>{});

class AStar {
 public:
  AStar(int tubes, int capacity, int itemCount, bool bounded, const OptimalOptions& options)
      : n_(tubes),
        capacity_(capacity),
        itemCount_(itemCount),
        bounded_(bounded),
        options_(options),
        k_(static_cast<size_t>((2 * tubes + 7) / 8)),
        splice_(kSplices[k_]),
        stride_(k_ + 1) {}

  int Bound(const Word* w) const {
    if (!bounded_) return 0;
    int runs = 0;
    uint32_t bottoms = 0;
    for (int i = 0; i < n_; ++i) {
      runs += FastRuns(w[i]);
      if (tube_pack::Count(w[i]) > 0) bottoms |= 1u << static_cast<int>(tube_pack::ColorAt(w[i], 0));
    }
    return runs - std::popcount(bottoms);
  }

  // Starts the search from `start` (sorted): the root node when it is the goal, else -3 (go on
  // with Continue).
  int64_t Begin(const Word* start) {
    const size_t most = StackTable::MostStacks(n_, capacity_);
    if (!Take(StackTable::BytesFor(most))) return -2;
    stacks_.Build(start, n_, capacity_, most);
    int sorted = 0;
    uint64_t hash = 0;
    for (int i = 0; i < n_; ++i) {
      const uint16_t id = stacks_.Find(start[i]);
      StoreLane<uint16_t>(packed_.data(), i, id);
      hash += stacks_[id].hash;
      sorted += stacks_[id].sorted;
    }
    const uint32_t root = Insert(packed_.data(), hash, kNoParent, 0, Bound(start));
    if (root == kNoParent) return -2;
    if (sorted == itemCount_) return root;
    if (!Push(root)) return -2;
    return kPaused;
  }

  // Goes on with the search. Returns the goal node, or -1 when the positions ran out
  // (unsolvable), or -2 when the budget was reached, or kPaused when `pause` (asked every few
  // dozen expansions, after at least one) said to stop for now: then Continue again.
  int64_t Continue(const std::function<bool()>& pause) {
    size_t sinceResume = 0;
    std::array<uint16_t, 2 * kMaxTubes + 8> ids{};  // the parent's lanes, with room behind them for Splice
    std::array<uint64_t, kMaxTubes / 4> parentKey{};
    std::array<uint64_t, tube_pack::kMaxColorValue + 1> withRoom{};  // tubes with room, by top colour
    std::array<uint8_t, tube_pack::kMaxColorValue + 1> bottomTubes{};
    for (;;) {
      if (pause && ++sinceResume % kPauseEvery == 0 && pause()) return kPaused;
      const int64_t popped = Pop();
      if (popped < 0) return -1;
      const auto node = static_cast<uint32_t>(popped);
      Close(node);
      ++expanded_;
      if (expanded_ % kPollEvery == 1 && OverBudget()) return -2;
      const int g = G(node);
      std::copy_n(Key(node), k_, parentKey.begin());
      std::memcpy(ids.data(), parentKey.data(), k_ * sizeof(uint64_t));
      // The position's hash and the bound's parts, so that a child's bound follows from the two
      // tubes a pour changes; with them, the tubes by what a pour may do with them.
      uint64_t hash = 0;
      int runs = 0;
      int bottoms = 0;
      int sorted = 0;
      uint64_t empty = 0;
      uint64_t origins = 0;
      withRoom.fill(0);
      bottomTubes.fill(0);
      uint16_t previous = StackTable::kNone;
      for (int i = 0; i < n_; ++i) {
        const uint16_t id = ids[static_cast<size_t>(i)];
        const StackTable::Stack& s = stacks_[id];
        const uint64_t bit = uint64_t{1} << i;
        hash += s.hash;
        runs += s.runs;
        sorted += s.sorted;
        if (s.count == 0) {
          empty |= bit;
        } else {
          if (bottomTubes[s.bottom]++ == 0) ++bottoms;
          if (s.count < capacity_) withRoom[s.top] |= bit;
          if (s.sorted == 0 && id != previous) origins |= bit;  // not sorted, not the stack of the tube before
        }
        previous = id;
      }
      if (!bounded_ && sorted == itemCount_) return node;

      // By origin, then its same-topped destinations in order (each stack once), then the first
      // empty tube (never for a tube of one colour: the same position).
      children_.clear();
      const auto pour = [&](int o, int d) {
        const StackTable::Stack& so = stacks_[ids[static_cast<size_t>(o)]];
        const StackTable::Stack& sd = stacks_[ids[static_cast<size_t>(d)]];
        const int carried = std::min<int>(so.topRun, capacity_ - sd.count);
        const uint16_t originAfter = stacks_.Less(ids[static_cast<size_t>(o)], carried);
        const uint16_t destinationAfter = stacks_.More(ids[static_cast<size_t>(d)], so.top, carried);
        const uint64_t h = hash - so.hash - sd.hash + stacks_[originAfter].hash + stacks_[destinationAfter].hash;
        Prefetch(h);  // the table's slots arrive while the other children are made
        children_.push_back(Child{o, d, originAfter, destinationAfter, h});
      };
      for (uint64_t os = origins; os != 0; os &= os - 1) {
        const int o = std::countr_zero(os);
        const StackTable::Stack& so = stacks_[ids[static_cast<size_t>(o)]];
        uint16_t before = StackTable::kNone;
        for (uint64_t ds = withRoom[so.top] & ~(uint64_t{1} << o); ds != 0; ds &= ds - 1) {
          const int d = std::countr_zero(ds);
          if (ids[static_cast<size_t>(d)] == before) continue;  // same as the destination before
          before = ids[static_cast<size_t>(d)];
          pour(o, d);
        }
        if (so.uniform == 0 && empty != 0) pour(o, std::countr_zero(empty));
      }
      // The records the table points at for these hashes arrive while the first is compared.
      for (const Child& ch : children_) PrefetchRecords(ch.hash);
      for (const Child& ch : children_) {
        const int o = ch.origin;
        const int d = ch.destination;
        const StackTable::Stack& no = stacks_[ch.originAfter];
        const StackTable::Stack& nd = stacks_[ch.destinationAfter];
        const uint64_t h = ch.hash;
        splice_(parentKey.data(), ids.data(), n_, o, d, ch.originAfter, ch.destinationAfter, packed_.data());
        const int64_t found = Find(packed_.data(), h);
        if (found >= 0) {
          const auto c = static_cast<uint32_t>(found);
          if (!Closed(c) && g + 1 < G(c)) {
            Reparent(c, node, g + 1);
            if (!Push(c)) return -2;
          }
          continue;
        }
        // A pour empties its origin or fills an empty destination, never both (a uniform
        // stack is not poured into an empty tube).
        int bound = 0;
        if (bounded_) {
          const StackTable::Stack& so = stacks_[ids[static_cast<size_t>(o)]];
          const StackTable::Stack& sd = stacks_[ids[static_cast<size_t>(d)]];
          const int childRuns = runs - so.runs - sd.runs + no.runs + nd.runs;
          int childBottoms = bottoms;
          if (no.count == 0 && bottomTubes[so.bottom] == 1) --childBottoms;
          if (sd.count == 0 && bottomTubes[so.top] == 0) ++childBottoms;
          bound = childRuns - childBottoms;
        }
        const uint32_t c = Insert(packed_.data(), h, node, g + 1, bound);
        if (c == kNoParent) return -2;
        // With the bound, a goal reached from a node taken at the lowest f is optimal. The
        // origin lost balls and the destination had room: only the destination can be sorted now.
        if (bounded_ && bound == 0 && sorted + nd.sorted == itemCount_) return c;
        if (size_ > options_.maxPositions) return -2;
        if (!Push(c)) return -2;
      }
    }
  }

  // The positions from the root to `node`, each as n sorted tubes.
  std::vector<std::vector<Word>> Path(uint32_t node) const {
    std::vector<std::vector<Word>> path;
    std::array<uint16_t, kMaxTubes> ids{};
    for (uint32_t v = node; v != kNoParent; v = Parent(v)) {
      std::memcpy(ids.data(), Key(v), static_cast<size_t>(n_) * sizeof(uint16_t));
      std::vector<Word> w(static_cast<size_t>(n_));
      for (int i = 0; i < n_; ++i) w[static_cast<size_t>(i)] = stacks_.word(ids[static_cast<size_t>(i)]);
      path.push_back(std::move(w));
    }
    std::reverse(path.begin(), path.end());
    return path;
  }

  size_t expanded() const { return expanded_; }
  size_t stored() const { return size_; }
  size_t peakBytes() const { return peakBytes_; }
  bool overBound() const { return overBound_; }

 private:
  // One pour out of the position being expanded, made before any is looked up.
  struct Child {
    int origin;
    int destination;
    uint16_t originAfter;  // the two tubes' stacks after it
    uint16_t destinationAfter;
    uint64_t hash;
  };

  static bool SameKey(const uint64_t* a, const uint64_t* b, size_t k) {
    for (size_t i = 0; i < k; ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

  // A node's record: a word of parent (32 bits), g (16), bound (15) and the closed mark (the
  // top bit), then its position as one 16-bit stack number a tube; one place to touch per node.
  uint64_t* Record(uint32_t node) const { return &blocks_[node >> kBlockShift][(node & (kBlockNodes - 1)) * stride_]; }
  const uint64_t* Key(uint32_t node) const { return Record(node) + 1; }
  uint32_t Parent(uint32_t node) const { return static_cast<uint32_t>(Record(node)[0]); }
  int G(uint32_t node) const { return static_cast<int>(Record(node)[0] >> 32 & 0xffff); }
  int BoundOf(uint32_t node) const { return static_cast<int>(Record(node)[0] >> 48 & 0x7fff); }
  bool Closed(uint32_t node) const { return (Record(node)[0] >> 63) != 0; }
  void Close(uint32_t node) { Record(node)[0] |= uint64_t{1} << 63; }
  static uint64_t Meta(uint32_t parent, int g, int bound) {
    return parent | static_cast<uint64_t>(g) << 32 | static_cast<uint64_t>(bound) << 48;
  }
  void Reparent(uint32_t node, uint32_t parent, int g) {
    uint64_t* r = Record(node);
    r[0] = Meta(parent, g, static_cast<int>(r[0] >> 48 & 0x7fff));
  }

  // A position's first slot: the hash's high bits, which the slot keeps, so that the table
  // grows without going back to the records.
  size_t Home(uint64_t hash) const { return static_cast<size_t>(hash >> shift_); }

  void Prefetch(uint64_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[Home(hash)]);
  }

  void PrefetchRecords(uint64_t hash) const {
    if (slots_.empty()) return;
    const size_t mask = slots_.size() - 1;
    const uint64_t tag = hash >> 32 << 32;
    for (size_t i = Home(hash); slots_[i] != 0; i = (i + 1) & mask) {
      if ((slots_[i] & ~kNodeMask) == tag) __builtin_prefetch(Record(static_cast<uint32_t>((slots_[i] & kNodeMask) - 1)));
    }
  }

  int64_t Find(const uint64_t* key, uint64_t hash) const {
    if (slots_.empty()) return -1;
    const size_t mask = slots_.size() - 1;
    const uint64_t tag = hash >> 32 << 32;
    for (size_t i = Home(hash); slots_[i] != 0; i = (i + 1) & mask) {
      if ((slots_[i] & ~kNodeMask) != tag) continue;
      const auto node = static_cast<uint32_t>((slots_[i] & kNodeMask) - 1);
      if (SameKey(key, Key(node), k_)) return node;
    }
    return -1;
  }

  // The new node, or kNoParent when its memory would cross the bound.
  uint32_t Insert(const uint64_t* key, uint64_t hash, uint32_t parent, int g, int bound) {
    if ((size_ + 1) * 10 > slots_.size() * 7 && !Grow()) return kNoParent;  // at most 70% full
    if ((size_ & (kBlockNodes - 1)) == 0) {
      if (!Room(blocks_, 16) || !Take(kBlockNodes * stride_ * sizeof(uint64_t))) return kNoParent;
      blocks_.push_back(std::make_unique_for_overwrite<uint64_t[]>(kBlockNodes * stride_));
    }
    const auto node = static_cast<uint32_t>(size_++);
    uint64_t* r = Record(node);
    r[0] = Meta(parent, std::min(g, 0xffff), std::min(bound, 0x7fff));
    std::copy_n(key, k_, r + 1);
    Place((hash >> 32 << 32) | (static_cast<uint64_t>(node) + 1));
    return node;
  }

  void Place(uint64_t slot) {
    const size_t mask = slots_.size() - 1;
    size_t i = Home(slot);
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }

  // The table twice as large (the old one is there until the new one is filled).
  bool Grow() {
    const size_t slots = std::max<size_t>(1 << 12, slots_.size() * 2);
    if (!Take(slots * sizeof(uint64_t))) return false;
    std::vector<uint64_t> old(slots, 0);
    old.swap(slots_);
    shift_ = 64 - std::countr_zero(slots);
    for (const uint64_t slot : old) {
      if (slot != 0) Place(slot);
    }
    Give(Capacity(old));
    return true;
  }

  // Every allocation of the search goes through here first: false (and nothing allocated)
  // when it would take the search's memory past the bound.
  bool Take(size_t bytes) {
    if (options_.maxBytes != 0 && bytes_ + bytes > options_.maxBytes) {
      overBound_ = true;
      return false;
    }
    bytes_ += bytes;
    peakBytes_ = std::max(peakBytes_, bytes_);
    return true;
  }
  void Give(size_t bytes) { bytes_ -= bytes; }

  // Makes room for one more element in `v` (doubling it), within the bound.
  template <class V>
  bool Room(V& v, size_t least = 8) {
    if (v.size() < v.capacity()) return true;
    const size_t grown = std::max(least, v.capacity() * 2);
    // The old buffer is there until its elements are in the new one.
    if (!Take(grown * sizeof(v[0]))) return false;
    const size_t old = Capacity(v);
    v.reserve(grown);
    Give(old);
    return true;
  }

  // Open positions by f, then by g; the deepest of the lowest f is taken first. False when
  // the entry's memory would cross the bound.
  bool Push(uint32_t node) {
    const auto g = static_cast<size_t>(G(node));
    const size_t f = g + static_cast<size_t>(BoundOf(node));
    while (open_.size() <= f) {
      if (!Room(open_, 64) || !Room(deepest_, 64)) return false;
      open_.emplace_back();
      deepest_.push_back(0);
    }
    auto& byG = open_[f];
    while (byG.size() <= g) {
      if (!Room(byG, 64)) return false;
      byG.emplace_back();
    }
    if (!Room(byG[g])) return false;
    byG[g].push_back(node);
    deepest_[f] = std::max(deepest_[f], g);
    if (f < lowestOpen_) lowestOpen_ = f;
    ++openEntries_;
    return true;
  }

  int64_t Pop() {
    for (; lowestOpen_ < open_.size(); ++lowestOpen_) {
      auto& byG = open_[lowestOpen_];
      size_t& g = deepest_[lowestOpen_];
      for (;;) {
        if (g < byG.size() && !byG[g].empty()) {
          const uint32_t node = byG[g].back();
          byG[g].pop_back();
          const uint64_t meta = Record(node)[0];
          if (meta >> 63 == 0 && (meta >> 32 & 0xffff) == g && (meta >> 48 & 0x7fff) + g == lowestOpen_) return node;
          continue;  // an older entry
        }
        if (g == 0) break;
        --g;
      }
      size_t freed = Capacity(byG);
      for (const auto& list : byG) freed += Capacity(list);
      std::vector<std::vector<uint32_t>>().swap(byG);  // this f is done: its lists go
      Give(freed);
    }
    return -1;
  }

  bool OverBudget() {
    if (options_.cancel != nullptr && options_.cancel->load(std::memory_order_relaxed)) return true;
    return options_.stop && options_.stop();
  }

  int n_;
  int capacity_;
  int itemCount_;
  bool bounded_;
  const OptimalOptions& options_;
  StackTable stacks_;
  size_t k_;                                  // words of one key
  SpliceFn splice_;                           // KeyWords<k_>::Splice
  std::array<uint64_t, kMaxTubes> packed_{};  // a key (16 words at most), with room behind it for Splice
  std::vector<Child> children_;
  size_t stride_;                                    // words of one record
  std::vector<std::unique_ptr<uint64_t[]>> blocks_;  // node records, kBlockNodes a block
  size_t size_ = 0;                                  // nodes stored
  std::vector<uint64_t> slots_;                      // the hash's high half over node + 1; 0 free
  int shift_ = 64;                                   // 64 - log2 of the slots
  std::vector<std::vector<std::vector<uint32_t>>> open_;
  std::vector<size_t> deepest_;  // per f, no open entry above this g
  size_t lowestOpen_ = 0;
  size_t openEntries_ = 0;
  size_t expanded_ = 0;
  size_t bytes_ = 0;  // the search's memory now, as taken through Take
  size_t peakBytes_ = 0;
  bool overBound_ = false;  // an allocation would have crossed maxBytes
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
    const std::string where =
        "move " + std::to_string(i + 1) + " (" + std::to_string(moves[i].from) + ">" + std::to_string(moves[i].to) + ")";
    if (o == nullptr || d == nullptr || o == d) return Fail(error, where + ": no such tubes");
    if (o->IsContainerSorted()) return Fail(error, where + ": the origin is sorted");
    const int carried = pour_rule::PourCount(
        o->items.size(), [o](int k) { return o->items[k].color; }, d->items.size(), [d](int k) { return d->items[k].color; },
        d->capacity);
    if (carried == 0) return Fail(error, where + ": the pour rule refuses it");
    for (int k = 0; k < carried; ++k) d->AddItem(*o->RemoveFromLast());
  }
  return true;
}

struct OptimalSearch::Impl {
  Impl(SolverBoard b, OptimalOptions o) : board(std::move(b)), options(std::move(o)) {}

  // The board's checks and the start of the search; a result when it is known at once.
  std::optional<OptimalResult> Begin();
  // The chain of positions to the goal as moves between the board's own tubes.
  OptimalResult Finish(int64_t goal);

  SolverBoard board;
  OptimalOptions options;
  OptimalResult result;
  std::vector<Word> actual;
  std::unique_ptr<AStar> search;
  bool begun = false;
};

std::optional<OptimalResult> OptimalSearch::Impl::Begin() {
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

  actual = Words(board);
  std::vector<Word> start = actual;
  SortTubes(start.data(), n);
  search = std::make_unique<AStar>(n, capacity, board.itemCount, wellFormed, options);
  result.lowerBound = search->Bound(start.data());
  const int64_t goal = search->Begin(start.data());
  if (goal != kPaused) return Finish(goal);
  return std::nullopt;
}

OptimalResult OptimalSearch::Impl::Finish(int64_t goal) {
  const int n = static_cast<int>(board.tubes.size());
  const int capacity = board.tubes.front().capacity;
  result.expanded = search->expanded();
  result.stored = search->stored();
  result.peakBytes = search->peakBytes();
  if (goal == -1) {
    result.outcome = OptimalResult::Outcome::kUnsolvable;
    return result;
  }
  if (goal == -2) {
    result.outcome = OptimalResult::Outcome::kGaveUp;
    result.error =
        "gave up after " + std::to_string(result.stored) + " positions (" + std::to_string(result.peakBytes / 1024) + " KiB)";
    if (search->overBound()) {
      result.error +=
          ": the next step would take the search past its memory bound of " + std::to_string(options.maxBytes / 1024) + " KiB";
    }
    return result;
  }

  // Turn the chain of positions into moves between the board's own tubes.
  const auto path = search->Path(static_cast<uint32_t>(goal));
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

OptimalSearch::OptimalSearch(SolverBoard board, OptimalOptions options)
    : impl_(std::make_unique<Impl>(std::move(board), std::move(options))) {}
OptimalSearch::~OptimalSearch() = default;
OptimalSearch::OptimalSearch(OptimalSearch&&) noexcept = default;
OptimalSearch& OptimalSearch::operator=(OptimalSearch&&) noexcept = default;

std::optional<OptimalResult> OptimalSearch::Run(const std::function<bool()>& pause) {
  Impl& m = *impl_;
  if (!m.begun) {
    m.begun = true;
    if (std::optional<OptimalResult> known = m.Begin()) return known;
  }
  const int64_t goal = m.search->Continue(pause);
  if (goal == kPaused) return std::nullopt;
  return m.Finish(goal);
}

OptimalResult SolveOptimal(const SolverBoard& board, const OptimalOptions& options) {
  OptimalSearch search(board, options);
  return *search.Run(nullptr);
}

OptimalCount OptimalCountOf(const OptimalResult& r) {
  switch (r.outcome) {
    case OptimalResult::Outcome::kSolved: return OptimalCount{OptimalCount::Kind::kKnown, r.moves};
    case OptimalResult::Outcome::kUnsolvable: return OptimalCount{OptimalCount::Kind::kUnsolvable, -1};
    default: return OptimalCount{};
  }
}

OptimalCount OptimalMoveCount(const SolverBoard& board, const OptimalOptions& budget) {
  return OptimalCountOf(SolveOptimal(board, budget));
}
