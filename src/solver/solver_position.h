#pragma once
// The solver's working position: packed tubes plus, per tube, its top colour and whether it is
// empty, full, of one colour, sorted, kept as bit masks so that a position's moves come out of
// a few mask operations. A move changes two tubes; only those two are re-evaluated, and undoing
// it restores them.
//
// Moves are handed out one at a time by a cursor (Start / Next) in trial order, so a position
// whose first move leads somewhere new costs no more than that one move: a depth-first search
// usually tries only one or two moves of each position it enters.
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/tube_pack.h"

class ContainerPS;

// The search's inner steps are small and run millions of times: keep them in the loop.
#if defined(__GNUC__)
#define SOLVER_HOT_INLINE inline __attribute__((always_inline))
#else
#define SOLVER_HOT_INLINE inline
#endif

namespace solver_detail {

struct Move {
  uint8_t origin;
  uint8_t destination;
  friend bool operator==(const Move&, const Move&) = default;
};

// Where the moves of one position stand: the natural order (origin, then destination) is walked
// lazily from the masks, which are the same whenever the position is back at this point.
struct MoveCursor {
  uint64_t origins = 0;  // origins with a move, after the current one
  uint64_t dests = 0;    // the current origin's destinations not yet handed out
  uint8_t origin = 0;    // the current origin
  bool firstPending = false;
  Move first{};  // the move tried first: the promoted move, or the natural first move
  // With a promotion the natural first move is tried in the promoted move's natural place.
  Move displacedAt{0xff, 0xff};  // no tube has this index: no swap
  Move displaced{};
};

class Position {
 public:
  static constexpr int kMaxTubes = 64;  // one bit per tube

  // Takes the tubes; false with the reason in `why` when the board is beyond the packed form:
  // more than kMaxTubes tubes, a capacity outside 0..kMaxBalls, more balls than the capacity,
  // a colour outside 0..31, an id twice.
  bool Load(const std::vector<ContainerPS>& containers, std::string& why);

  // Building a position tube by tube, unchecked (Load checks first): Begin, then AddTube per
  // tube in list order (at most kMaxTubes, the word within the capacity), then Finish.
  void Begin() { n_ = 0; }
  void AddTube(int32_t id, int32_t capacity, tube_pack::Word w) {
    ids_[static_cast<size_t>(n_)] = id;
    capacities_[static_cast<size_t>(n_)] = capacity;
    tubes_[static_cast<size_t>(n_)] = w;
    ++n_;
  }
  void Finish();

  int size() const { return n_; }
  const tube_pack::Word* tubes() const { return tubes_.data(); }
  int32_t id(int i) const { return ids_[static_cast<size_t>(i)]; }
  int32_t capacity(int i) const { return capacities_[static_cast<size_t>(i)]; }
  uint64_t hash() const { return hash_; }
  int sortedCount() const { return sortedCount_; }

  // The moves of this position in trial order: by origin, then destination, except that the
  // first move onto a non-empty single-colour tube is swapped with the first move. Start sets
  // the cursor up; Next hands out the next move, false when there is none left. Between the
  // calls the position must be this one (moves tried from it are taken back).
  void Start(MoveCursor& c) const;
  bool Next(MoveCursor& c, Move& m) const;
  // All of them at once (for inspection): writes them to `out`, which must have room for
  // size() * (size() - 1) moves, and returns their number.
  int Generate(Move* out) const;

  // The position a generated move leads to, before it is played: the two new tubes, the hash
  // and the number of sorted tubes.
  struct Trial {
    tube_pack::Word origin;
    tube_pack::Word destination;
    uint64_t hash;
    int sortedCount;
  };
  Trial Try(Move m) const;
  // Whether the position after the move is in `set` (the position itself is left as it is).
  template <class Set>
  SOLVER_HOT_INLINE bool LeadsInto(const Set& set, Move m, const Trial& trial) {
    const tube_pack::Word wo = tubes_[m.origin];
    const tube_pack::Word wd = tubes_[m.destination];
    tubes_[m.origin] = trial.origin;
    tubes_[m.destination] = trial.destination;
    const bool found = set.Contains(tubes_.data(), n_, trial.hash);
    tubes_[m.origin] = wo;
    tubes_[m.destination] = wd;
    return found;
  }

  // What a move changed.
  struct Undo {
    tube_pack::Word origin;  // the two tubes before the move
    tube_pack::Word destination;
    uint64_t hash;
    uint64_t empty, full, uniform, sorted, matched, promotable;
    uint64_t topMaskMoved, topMaskUncovered;  // of the moved colour, of the origin's new top
    int sortedCount;
    uint8_t moved, uncovered;  // those two colours (the same when the origin is left empty)
  };
  // Plays a generated move (writing what it changed to `undo`): the origin's top run, as far
  // as the pour rule allows. `trial` is Try(m).
  void Apply(Move m, const Trial& trial, Undo& undo);
  void Apply(Move m, Undo& undo) { Apply(m, Try(m), undo); }
  // Takes back the last move applied, with its undo record.
  void Revert(Move m, const Undo& undo);

 private:
  static uint64_t Bit(int i) { return uint64_t{1} << i; }
  uint64_t Room() const { return live_ & ~full_; }
  uint64_t DestinationsOf(int o) const;
  void UpdateColour(int colour);

  // tubes_[i] for i < n_; top_[i] only means something while tube i is not empty.
  int n_ = 0;
  std::array<tube_pack::Word, kMaxTubes> tubes_{};
  std::array<int32_t, kMaxTubes> capacities_{};
  std::array<int32_t, kMaxTubes> ids_{};
  std::array<uint8_t, kMaxTubes> top_{};
  uint64_t live_ = 0;
  uint64_t empty_ = 0;
  uint64_t full_ = 0;
  uint64_t uniform_ = 0;  // all balls of one colour; empty tubes included
  uint64_t sorted_ = 0;
  // Non-empty tubes with another tube of the same top colour that has room (a move that is not
  // onto an empty tube), and those with another such tube that is also of one colour (a move
  // the order promotes). Both only change for the top colours of the two tubes a move touches.
  uint64_t matched_ = 0;
  uint64_t promotable_ = 0;
  std::array<uint64_t, tube_pack::kMaxColorValue + 1> topMask_{};  // non-empty tubes by top colour
  uint64_t hash_ = 0;
  int sortedCount_ = 0;
};

// The moves of the search, kept inline.

SOLVER_HOT_INLINE uint64_t Position::DestinationsOf(int o) const {
  const uint64_t self = Bit(o);
  const uint64_t room = Room();
  uint64_t dests = topMask_[top_[static_cast<size_t>(o)]] & room;
  if ((uniform_ & self) == 0) dests |= empty_ & room;  // a single-colour tube never goes into an empty one
  return dests & ~self;
}

// `members`: the tubes of one top colour; `targets`: those of them a move may go to. The members
// with a target other than themselves: all of them when there are two targets or more, all but
// the target when there is one.
SOLVER_HOT_INLINE uint64_t WithOtherTarget(uint64_t members, uint64_t targets) {
  if (targets == 0) return 0;
  return (targets & (targets - 1)) != 0 ? members : members & ~targets;
}

SOLVER_HOT_INLINE void Position::UpdateColour(int colour) {
  const uint64_t members = topMask_[static_cast<size_t>(colour)];
  const uint64_t withRoom = members & ~full_;
  matched_ = (matched_ & ~members) | WithOtherTarget(members, withRoom);
  promotable_ = (promotable_ & ~members) | WithOtherTarget(members, withRoom & uniform_);
}

SOLVER_HOT_INLINE void Position::Start(MoveCursor& c) const {
  const uint64_t emptyWithRoom = empty_ & Room();
  // Origins with a move: a matching top elsewhere, or an empty tube when not of one colour.
  const uint64_t origins = live_ & ~empty_ & ~sorted_ & (matched_ | (emptyWithRoom != 0 ? ~uniform_ : 0));
  c.displacedAt = Move{0xff, 0xff};
  if (origins == 0) {
    c.origins = 0;
    c.dests = 0;
    c.firstPending = false;
    return;
  }
  const int o = std::countr_zero(origins);
  const uint64_t dests = DestinationsOf(o);
  c.origins = origins & (origins - 1);
  c.origin = static_cast<uint8_t>(o);
  c.dests = dests & (dests - 1);
  c.first = Move{static_cast<uint8_t>(o), static_cast<uint8_t>(std::countr_zero(dests))};
  c.firstPending = true;
  // The first move onto a non-empty single-colour tube: the first origin that has one, onto
  // its first such tube. A sorted tube may have one but is no origin.
  const uint64_t promoted = promotable_ & ~sorted_;
  if (promoted != 0) {
    const int po = std::countr_zero(promoted);
    const uint64_t onto = topMask_[top_[static_cast<size_t>(po)]] & Room() & uniform_ & ~Bit(po);
    const Move p{static_cast<uint8_t>(po), static_cast<uint8_t>(std::countr_zero(onto))};
    if (!(p == c.first)) {
      c.displaced = c.first;
      c.displacedAt = p;
      c.first = p;
    }
  }
}

SOLVER_HOT_INLINE bool Position::Next(MoveCursor& c, Move& m) const {
  if (c.firstPending) {
    c.firstPending = false;
    m = c.first;
    return true;
  }
  while (c.dests == 0) {
    if (c.origins == 0) return false;
    const int o = std::countr_zero(c.origins);
    c.origins &= c.origins - 1;
    c.origin = static_cast<uint8_t>(o);
    c.dests = DestinationsOf(o);
  }
  m = Move{c.origin, static_cast<uint8_t>(std::countr_zero(c.dests))};
  c.dests &= c.dests - 1;
  if (m == c.displacedAt) m = c.displaced;
  return true;
}

SOLVER_HOT_INLINE Position::Trial Position::Try(Move m) const {
  const size_t o = m.origin;
  const size_t d = m.destination;
  const tube_pack::Word wo = tubes_[o];
  const tube_pack::Word wd = tubes_[d];
  const int carried = tube_pack::PourCount(wo, wd, capacities_[d]);
  Trial trial;
  trial.origin = tube_pack::Pop(wo, carried);
  trial.destination = tube_pack::Push(wd, tube_pack::Top(wo), carried);
  trial.hash = hash_ ^ tube_pack::SeededTubeHash(m.origin, wo) ^ tube_pack::SeededTubeHash(m.origin, trial.origin) ^
               tube_pack::SeededTubeHash(m.destination, wd) ^ tube_pack::SeededTubeHash(m.destination, trial.destination);
  // The origin of a generated move is not sorted and loses a ball: it is not sorted after. The
  // destination had room, so it was not sorted; it takes balls of its own top colour (or is
  // empty), so it stays of one colour exactly when it was: sorted now when that and full.
  const bool sortedNow = (uniform_ & Bit(m.destination)) != 0 && tube_pack::Count(trial.destination) == capacities_[d];
  trial.sortedCount = sortedCount_ + (sortedNow ? 1 : 0);
  return trial;
}

SOLVER_HOT_INLINE void Position::Apply(Move m, const Trial& trial, Undo& undo) {
  const int o = m.origin;
  const int d = m.destination;
  const uint64_t bo = Bit(o);
  const uint64_t bd = Bit(d);
  const uint8_t moved = top_[static_cast<size_t>(o)];
  const bool originEmptied = tube_pack::Count(trial.origin) == 0;
  const uint8_t uncovered = originEmptied ? moved : static_cast<uint8_t>(tube_pack::Top(trial.origin));
  undo = Undo{tubes_[static_cast<size_t>(o)],
              tubes_[static_cast<size_t>(d)],
              hash_,
              empty_,
              full_,
              uniform_,
              sorted_,
              matched_,
              promotable_,
              topMask_[moved],
              topMask_[uncovered],
              sortedCount_,
              moved,
              uncovered};
  tubes_[static_cast<size_t>(o)] = trial.origin;
  tubes_[static_cast<size_t>(d)] = trial.destination;
  hash_ = trial.hash;
  sortedCount_ = trial.sortedCount;

  // The destination: an empty one now shows the moved colour (and is of one colour, as every
  // empty tube is marked); a non-empty one already showed it and keeps its one-colour mark.
  if ((empty_ & bd) != 0) {
    empty_ &= ~bd;
    top_[static_cast<size_t>(d)] = moved;
    topMask_[moved] |= bd;
  }
  if (tube_pack::Count(trial.destination) == capacities_[static_cast<size_t>(d)]) {
    full_ |= bd;
    if ((uniform_ & bd) != 0) sorted_ |= bd;
  }

  // The origin: never full after losing balls, was not sorted and is not now.
  full_ &= ~bo;
  topMask_[moved] &= ~bo;
  if (originEmptied) {
    empty_ |= bo;
    uniform_ |= bo;
  } else {
    top_[static_cast<size_t>(o)] = uncovered;
    topMask_[uncovered] |= bo;
    if ((uniform_ & bo) == 0 && tube_pack::IsSameColor(trial.origin)) uniform_ |= bo;
  }

  // Only the classes of the moved and the uncovered colour changed (members, room, one-colour
  // marks); the two tubes are in no other class.
  matched_ &= ~(bo | bd);
  promotable_ &= ~(bo | bd);
  UpdateColour(moved);
  if (uncovered != moved) UpdateColour(uncovered);
}

SOLVER_HOT_INLINE void Position::Revert(Move m, const Undo& undo) {
  tubes_[m.origin] = undo.origin;
  tubes_[m.destination] = undo.destination;
  hash_ = undo.hash;
  empty_ = undo.empty;
  full_ = undo.full;
  uniform_ = undo.uniform;
  sorted_ = undo.sorted;
  matched_ = undo.matched;
  promotable_ = undo.promotable;
  sortedCount_ = undo.sortedCount;
  topMask_[undo.uncovered] = undo.topMaskUncovered;
  topMask_[undo.moved] = undo.topMaskMoved;
  top_[m.origin] = undo.moved;  // the destination showed it too, unless it was empty
}

}  // namespace solver_detail
