#include "solver/solver_position.h"

#include <algorithm>

#include "solver/puzzule_solver.h"

using tube_pack::Word;

namespace solver_detail {

bool Position::Load(const std::vector<ContainerPS>& containers, std::string& why) {
  if (containers.size() > static_cast<size_t>(kMaxTubes)) {
    why = std::to_string(containers.size()) + " tubes";
    return false;
  }
  tubes_.clear();
  capacities_.clear();
  ids_.clear();
  for (const ContainerPS& c : containers) {
    if (c.capacity < 0 || c.capacity > tube_pack::kMaxBalls) {
      why = "tube " + std::to_string(c.id) + " has capacity " + std::to_string(c.capacity);
      return false;
    }
    if (c.items.size() > c.capacity) {
      why = "tube " + std::to_string(c.id) + " holds more balls than it can";
      return false;
    }
    if (std::find(ids_.begin(), ids_.end(), c.id) != ids_.end()) {
      why = "tube id " + std::to_string(c.id) + " appears twice";
      return false;
    }
    Word w = tube_pack::Empty();
    for (const ItemPS& item : c.items) {
      const auto v = static_cast<int32_t>(item.color);
      if (v < 0 || v > tube_pack::kMaxColorValue) {
        why = "colour " + std::to_string(v);
        return false;
      }
      w = tube_pack::Push(w, item.color, 1);
    }
    tubes_.push_back(w);
    capacities_.push_back(c.capacity);
    ids_.push_back(c.id);
  }
  top_.assign(tubes_.size(), 0);
  tubeHash_.assign(tubes_.size(), 0);
  Reset(tubes_);
  return true;
}

void Position::Reset(const std::vector<Word>& words) {
  if (&words != &tubes_) std::copy(words.begin(), words.end(), tubes_.begin());
  const int n = size();
  live_ = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
  empty_ = live_;  // Refresh clears a top only for a tube marked non-empty
  full_ = uniform_ = sorted_ = 0;
  sortedCount_ = 0;
  topMask_.fill(0);
  hash_ = 0;
  for (int i = 0; i < n; ++i) {
    Refresh(i);
    tubeHash_[static_cast<size_t>(i)] = tube_pack::TubeHash(i, tubes_[static_cast<size_t>(i)]);
    hash_ ^= tubeHash_[static_cast<size_t>(i)];
  }
}


int Position::Generate(Move* out) const {
  const uint64_t room = live_ & ~full_;
  const uint64_t emptyWithRoom = empty_ & room;
  const uint64_t promotable = uniform_ & ~empty_;
  const uint64_t uniform = uniform_;
  const uint8_t* top = top_.data();
  const uint64_t* topMask = topMask_.data();
  int count = 0;
  int promoted = -1;
  for (uint64_t origins = live_ & ~empty_ & ~sorted_; origins != 0; origins &= origins - 1) {
    const int o = std::countr_zero(origins);
    const uint64_t self = uint64_t{1} << o;
    // Same colour on top with room; an empty tube unless the origin is all one colour.
    const uint64_t toEmpty = (uniform & self) != 0 ? 0 : emptyWithRoom;
    uint64_t dests = ((topMask[top[o]] & room) | toEmpty) & ~self;
    if (dests == 0) continue;
    if (promoted < 0 && (dests & promotable) != 0) {
      // This origin's moves before its first move onto a single-colour tube.
      const uint64_t onto = dests & promotable;
      promoted = count;
      for (uint64_t b = dests & ((onto & (~onto + 1)) - 1); b != 0; b &= b - 1) ++promoted;
    }
    for (; dests != 0; dests &= dests - 1) {
      out[count++] = Move{static_cast<uint8_t>(o), static_cast<uint8_t>(std::countr_zero(dests))};
    }
  }
  if (promoted > 0) std::swap(out[0], out[promoted]);
  return count;
}

}  // namespace solver_detail
