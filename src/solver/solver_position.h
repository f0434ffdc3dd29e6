#pragma once
// The solver's working position: packed tubes plus, per tube, its top colour and whether it is
// empty, full, of one colour, sorted, kept as bit masks so that a position's moves come out of
// a few mask operations. A move changes two tubes; only those two are re-evaluated (through
// the pour rule), and undoing it restores them.
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/tube_pack.h"

class ContainerPS;

namespace solver_detail {

struct Move {
  uint8_t origin;
  uint8_t destination;
  friend bool operator==(const Move&, const Move&) = default;
};

class Position {
 public:
  static constexpr int kMaxTubes = 64;  // one bit per tube

  // Takes the tubes; false with the reason in `why` when the board is beyond the packed form:
  // more than kMaxTubes tubes, a capacity outside 0..kMaxBalls, more balls than the capacity,
  // a colour outside 0..31, an id twice.
  bool Load(const std::vector<ContainerPS>& containers, std::string& why);

  int size() const { return static_cast<int>(tubes_.size()); }
  const tube_pack::Word* tubes() const { return tubes_.data(); }
  const std::vector<tube_pack::Word>& words() const { return tubes_; }
  int32_t id(int i) const { return ids_[static_cast<size_t>(i)]; }
  int32_t capacity(int i) const { return capacities_[static_cast<size_t>(i)]; }
  uint64_t hash() const { return hash_; }
  int sortedCount() const { return sortedCount_; }

  // Writes this position's moves to `out` in trial order and returns their number: by origin,
  // then destination, except that the first move onto a non-empty single-colour tube is
  // swapped to the front. `out` must have room for size() * (size() - 1) moves.
  int Generate(Move* out) const;

  // The position a move leads to, before it is played: the two new tubes, the hash and the
  // number of sorted tubes.
  struct Trial {
    tube_pack::Word origin;
    tube_pack::Word destination;
    uint64_t originHash, destinationHash;  // the two tubes' shares of the hash
    uint64_t hash;
    int sortedCount;
  };
  Trial Try(Move m) const;
  // Whether the position after the move is in `set` (the position itself is left as it is).
  template <class Set>
  bool LeadsInto(const Set& set, Move m, const Trial& trial) {
    const tube_pack::Word wo = tubes_[m.origin];
    const tube_pack::Word wd = tubes_[m.destination];
    tubes_[m.origin] = trial.origin;
    tubes_[m.destination] = trial.destination;
    const bool found = set.Contains(tubes_.data(), size(), trial.hash);
    tubes_[m.origin] = wo;
    tubes_[m.destination] = wd;
    return found;
  }

  // What a move changed: the two tubes and their marks.
  struct Undo {
    tube_pack::Word origin;
    tube_pack::Word destination;
    uint64_t hash;
    uint64_t originHash, destinationHash;
    uint64_t empty, full, uniform, sorted;
    uint64_t topMaskMoved, topMaskUncovered;  // of the moved colour, of the origin's new top
    int sortedCount;
    uint8_t moved, uncovered;                 // those two colours
    uint8_t originTop, destinationTop;
  };
  // Plays a generated move (writing what it changed to `undo`): the origin's top run, as far
  // as the pour rule allows. `trial` is Try(m).
  void Apply(Move m, const Trial& trial, Undo& undo);
  void Apply(Move m, Undo& undo) { Apply(m, Try(m), undo); }
  // Takes back the last move applied, with its undo record.
  void Revert(Move m, const Undo& undo);
  // Puts the tubes back to `words` (same size), e.g. the start of a search.
  void Reset(const std::vector<tube_pack::Word>& words);

 private:
  void Refresh(int i);

  std::vector<tube_pack::Word> tubes_;
  std::vector<int32_t> capacities_;
  std::vector<int32_t> ids_;
  std::vector<uint64_t> tubeHash_;  // each tube's share of hash_
  std::vector<uint8_t> top_;
  uint64_t live_ = 0;
  uint64_t empty_ = 0;
  uint64_t full_ = 0;
  uint64_t uniform_ = 0;
  uint64_t sorted_ = 0;
  std::array<uint64_t, tube_pack::kMaxColorValue + 1> topMask_{};  // non-empty tubes by top colour
  uint64_t hash_ = 0;
  int sortedCount_ = 0;
};

// The moves of the search, kept inline.

inline void Position::Refresh(int i) {
  const size_t k = static_cast<size_t>(i);
  const uint64_t bit = uint64_t{1} << i;
  if ((empty_ & bit) == 0) topMask_[top_[k]] &= ~bit;
  empty_ &= ~bit;
  full_ &= ~bit;
  uniform_ &= ~bit;
  if ((sorted_ & bit) != 0) {
    sorted_ &= ~bit;
    --sortedCount_;
  }
  const tube_pack::Word w = tubes_[k];
  const int count = tube_pack::Count(w);
  if (count == 0) {
    empty_ |= bit;
  } else {
    top_[k] = static_cast<uint8_t>(tube_pack::Top(w));
    topMask_[top_[k]] |= bit;
  }
  if (count == capacities_[k]) full_ |= bit;
  if (tube_pack::IsSameColor(w)) uniform_ |= bit;
  if (tube_pack::IsSorted(w, capacities_[k])) {
    sorted_ |= bit;
    ++sortedCount_;
  }
}

inline Position::Trial Position::Try(Move m) const {
  const size_t o = m.origin;
  const size_t d = m.destination;
  const tube_pack::Word wo = tubes_[o];
  const tube_pack::Word wd = tubes_[d];
  const int carried = tube_pack::PourCount(wo, wd, capacities_[d]);
  Trial trial;
  trial.origin = tube_pack::Pop(wo, carried);
  trial.destination = tube_pack::Push(wd, tube_pack::Top(wo), carried);
  trial.originHash = tube_pack::TubeHash(m.origin, trial.origin);
  trial.destinationHash = tube_pack::TubeHash(m.destination, trial.destination);
  trial.hash = hash_ ^ tubeHash_[o] ^ tubeHash_[d] ^ trial.originHash ^ trial.destinationHash;
  // The origin of a generated move is not sorted and loses a ball, the destination has room:
  // neither was sorted, and only the destination can be now.
  trial.sortedCount = sortedCount_ + (tube_pack::IsSorted(trial.destination, capacities_[d]) ? 1 : 0);
  return trial;
}

inline void Position::Apply(Move m, const Trial& trial, Undo& undo) {
  const size_t o = m.origin;
  const size_t d = m.destination;
  const uint8_t moved = top_[o];
  const uint8_t uncovered =
      tube_pack::Count(trial.origin) > 0 ? static_cast<uint8_t>(tube_pack::Top(trial.origin)) : moved;
  undo = Undo{tubes_[o], tubes_[d], hash_, tubeHash_[o], tubeHash_[d], empty_, full_, uniform_, sorted_,
              topMask_[moved], topMask_[uncovered], sortedCount_, moved, uncovered, top_[o], top_[d]};
  hash_ = trial.hash;
  tubeHash_[o] = trial.originHash;
  tubeHash_[d] = trial.destinationHash;
  tubes_[o] = trial.origin;
  tubes_[d] = trial.destination;
  Refresh(m.origin);
  Refresh(m.destination);
}

inline void Position::Revert(Move m, const Undo& undo) {
  tubes_[m.origin] = undo.origin;
  tubes_[m.destination] = undo.destination;
  hash_ = undo.hash;
  tubeHash_[m.origin] = undo.originHash;
  tubeHash_[m.destination] = undo.destinationHash;
  empty_ = undo.empty;
  full_ = undo.full;
  uniform_ = undo.uniform;
  sorted_ = undo.sorted;
  sortedCount_ = undo.sortedCount;
  topMask_[undo.uncovered] = undo.topMaskUncovered;
  topMask_[undo.moved] = undo.topMaskMoved;
  top_[m.origin] = undo.originTop;
  top_[m.destination] = undo.destinationTop;
}

}  // namespace solver_detail
