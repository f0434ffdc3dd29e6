/*
 * Builds the solver's packed position from a list of tubes and derives from it the masks, hash and
 * sorted count that the inline move functions then keep up to date. Load checks and packs the
 * tubes, then Finish computes the derived state from nothing.
 */
#include "solver/solver_position.h"

#include "solver/puzzle_solver.h"

using tube_pack::Word;

namespace solver_detail {

// A refusal after Begin leaves new tubes beside old masks, so the position must be loaded again
// before use.
bool Position::Load(const std::vector<ContainerPS>& containers, std::string& why) {
  if (containers.size() > static_cast<size_t>(kMaxTubes)) {
    why = std::to_string(containers.size()) + " tubes";
    return false;
  }
  Begin();
  for (const ContainerPS& c : containers) {
    if (c.capacity < 0 || c.capacity > tube_pack::kMaxBalls) {
      why = "tube " + std::to_string(c.id) + " has capacity " + std::to_string(c.capacity);
      return false;
    }
    if (c.items.size() > c.capacity) {
      why = "tube " + std::to_string(c.id) + " holds more balls than it can";
      return false;
    }
    for (int k = 0; k < n_; ++k) {
      if (ids_[static_cast<size_t>(k)] == c.id) {
        why = "tube id " + std::to_string(c.id) + " appears twice";
        return false;
      }
    }
    Word w = tube_pack::Empty();
    for (const ItemPS& item : c.items) {
      const auto v = static_cast<int32_t>(item.color);
      if (v < 0 || v > tube_pack::kMaxColorValue) {
        why = "colour " + std::to_string(v);
        return false;
      }
      // Pushing in list order leaves the last item on top.
      w = tube_pack::Push(w, item.color, 1);
    }
    AddTube(c.id, c.capacity, w);
  }
  Finish();
  return true;
}

void Position::Finish() {
  // Shifting a 64-bit value by 64 is undefined, so a full set of tubes is handled apart; 3 tubes
  // give binary 111.
  live_ = n_ == 64 ? ~uint64_t{0} : (uint64_t{1} << n_) - 1;
  empty_ = full_ = uniform_ = sorted_ = 0;
  sortedCount_ = 0;
  topMask_.fill(0);
  hash_ = 0;
  uint32_t tops = 0;  // the top colours present
  for (int i = 0; i < n_; ++i) {
    const size_t k = static_cast<size_t>(i);
    const Word w = tubes_[k];
    const uint64_t bit = Bit(i);
    const int count = tube_pack::Count(w);
    if (count == 0) {
      empty_ |= bit;
    } else {
      top_[k] = static_cast<uint8_t>(tube_pack::Top(w));
      topMask_[top_[k]] |= bit;
      tops |= uint32_t{1} << top_[k];
    }
    const bool full = count == capacities_[k];
    const bool uniform = tube_pack::IsSameColor(w);
    if (full) full_ |= bit;
    if (uniform) uniform_ |= bit;
    // The count test keeps out an empty tube of capacity 0, which is full as well.
    if (count > 0 && full && uniform) {  // IsSorted
      sorted_ |= bit;
      ++sortedCount_;
    }
    hash_ ^= tube_pack::SeededTubeHash(i, w);
  }
  matched_ = promotable_ = 0;
  // Runs after the loop because UpdateColour needs the finished topMask_, full_ and uniform_. Each
  // step clears the lowest bit: tops of binary 101 updates colour 0, then 2.
  for (; tops != 0; tops &= tops - 1) UpdateColour(std::countr_zero(tops));
}

int Position::Generate(Move* out) const {
  MoveCursor c;
  Start(c);
  int count = 0;
  for (Move m; Next(c, m);) out[count++] = m;
  return count;
}

}  // namespace solver_detail
