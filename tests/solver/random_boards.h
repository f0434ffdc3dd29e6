/*
 * RandomCase draws a layout, a colour count and a budget from one caller-owned Rng, so a seed
 * replays the same series of cases. ToOracle then copies the board into the oracle's types, and
 * SameTube and SameMove compare answers across the two representations. The draws share one
 * stream, so adding, removing or reordering one changes what follows it for that seed.
 */
#pragma once
// Random solver boards for the comparison tests: dealt levels, scattered balls and positions a
// few moves from solved, with the odd mismatched colour count, budget and tube ids.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "oracle_solver.h"
#include "solver/solver_board.h"

namespace test_boards {

// SplitMix64: the state steps by an odd constant and the output is a scrambled copy, so any seed
// works, zero included.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // n must be positive, since it is the divisor; the result lies in 0 to n - 1.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  // Both ends are included, and hi must not be below lo.
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }

 private:
  uint64_t state_;
};

struct Case {
  SolverBoard board;
  int32_t budget = 200;
};

inline Case RandomCase(Rng& rng, int tubes, int capacity = 4) {
  Case c;
  const int mode = rng.Below(10);
  int colours = 0;
  if (mode < 5) {
    // Leaves one to three tubes spare where it can: 5 tubes give 2 to 4 colours, 2 tubes give 1.
    colours = std::max(1, tubes - rng.Between(1, 3));
  } else {
    // May use as many colours as tubes, which leaves no free space at all.
    colours = rng.Between(1, tubes);
  }
  std::vector<ColorCode> balls;
  for (int k = 0; k < colours; ++k) {
    for (int i = 0; i < capacity; ++i) balls.push_back(static_cast<ColorCode>(k % kColorCount));
  }
  // Fisher-Yates shuffle: each step swaps the last unsettled ball with one at or below it.
  for (size_t i = balls.size(); i > 1; --i) std::swap(balls[i - 1], balls[static_cast<size_t>(rng.Below(static_cast<int>(i)))]);

  std::vector<ContainerPS>& t = c.board.tubes;
  for (int i = 0; i < tubes; ++i) t.emplace_back(i, capacity);
  if (mode < 5) {
    // Dealt as a catalogue level: the first tubes full.
    size_t s = 0;
    for (int i = 0; i < colours && i < tubes; ++i) {
      for (int k = 0; k < capacity; ++k) t[static_cast<size_t>(i)].items.push_back(ItemPS{balls[s++]});
    }
  } else if (mode < 8) {
    // Scattered over the tubes.
    for (ColorCode b : balls) {
      // Retries until a tube has room. This ends because colours never exceed tubes, so the balls
      // fit the total capacity.
      for (;;) {
        ContainerPS& d = t[static_cast<size_t>(rng.Below(tubes))];
        if (!d.IsFull()) {
          d.items.push_back(ItemPS{b});
          break;
        }
      }
    }
  } else {
    // A few random pours away from solved.
    for (int i = 0; i < colours && i < tubes; ++i) {
      for (int k = 0; k < capacity; ++k) t[static_cast<size_t>(i)].items.push_back(ItemPS{static_cast<ColorCode>(i)});
    }
    const int pours = rng.Between(1, 12);
    for (int p = 0; p < pours; ++p) {
      ContainerPS& o = t[static_cast<size_t>(rng.Below(tubes))];
      ContainerPS& d = t[static_cast<size_t>(rng.Below(tubes))];
      // A skipped pair still uses up a pour, so fewer than the drawn number may happen.
      if (&o == &d || o.IsEmpty() || d.IsFull()) continue;
      // With 3 balls in the source and 2 free places, n is 1 or 2. The check above keeps the upper
      // bound at 1 or more. Colours are not compared, so pours may mix them.
      const int n = rng.Between(1, std::min(o.items.size(), d.capacity - d.items.size()));
      for (int k = 0; k < n; ++k) d.items.push_back(*o.RemoveFromLast());
    }
  }
  c.board.itemCount = colours;
  // One case in twenty has a count off by one: a single colour becomes 0 or 2, while the balls
  // stay as they are.
  if (rng.Below(20) == 0) c.board.itemCount = std::max(0, colours + (rng.Below(2) == 0 ? -1 : 1));
  // Sixteen of the twenty rolls keep the default budget of 200.
  const int b = rng.Below(20);
  if (b == 0) c.budget = 0;
  else if (b == 1) c.budget = rng.Between(1, 5);
  else if (b == 2) c.budget = rng.Between(6, 60);
  else if (b == 3) c.budget = 1000;
  if (rng.Below(10) == 0) {
    // Ids that are not list positions (still distinct).
    std::vector<int32_t> ids;
    // Three tubes get 100, 103 and 106, shuffled below, so an id used as an index cannot pass
    // unnoticed.
    for (int i = 0; i < tubes; ++i) ids.push_back(100 + 3 * i);
    for (size_t i = ids.size(); i > 1; --i) std::swap(ids[i - 1], ids[static_cast<size_t>(rng.Below(static_cast<int>(i)))]);
    for (size_t i = 0; i < t.size(); ++i) t[i].id = ids[i];
  }
  return c;
}

// Keeps tube and ball order; itemCount has no place in the result.
inline oracle::Board ToOracle(const SolverBoard& b) {
  oracle::Board out;
  for (const ContainerPS& c : b.tubes) {
    oracle::Tube t{c.id, c.capacity, {}};
    for (const ItemPS& item : c.items) t.items.push_back(item.color);
    out.push_back(std::move(t));
  }
  return out;
}

inline bool SameTube(const ContainerPS& a, const oracle::Tube& b) {
  if (a.id != b.id || a.capacity != b.capacity || a.items.size() != static_cast<int>(b.items.size())) return false;
  for (int i = 0; i < a.items.size(); ++i) {
    if (a.items[i].color != b.items[static_cast<size_t>(i)]) return false;
  }
  return true;
}

// Compares the tubes' contents as well as their ids, so the same pour recorded at a different
// board state does not match.
inline bool SameMove(const MoveItemPS& a, const oracle::Move& b) {
  return SameTube(a.origin, b.origin) && SameTube(a.destination, b.destination) && a.item.color == b.item;
}

}  // namespace test_boards
