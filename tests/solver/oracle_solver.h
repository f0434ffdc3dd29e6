#pragma once
// The reference solver: the plain depth-first search, written the simple way (a deep copy of
// the board for every trial move, keys as colour lists, a linear scan of the closed set, real
// recursion). The fast solver must give exactly its plans, expansion counts and closed sets.
// Shared by the tests and the solver benchmark.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "board/color_code.h"

namespace oracle {

struct Tube {
  int32_t id = 0;
  int32_t capacity = 0;
  std::vector<ColorCode> items;  // bottom first

  bool IsFull() const { return static_cast<int32_t>(items.size()) == capacity; }
  bool IsEmpty() const { return items.empty(); }
  bool IsContainsSameItems() const {
    for (const ColorCode c : items) {
      if (c != items.front()) return false;
    }
    return true;
  }
  bool IsContainerSorted() const { return !IsEmpty() && IsFull() && IsContainsSameItems(); }
};

struct Move {
  Tube origin;  // as generated
  Tube destination;
  ColorCode item = ColorCode::NONE;
};

using Board = std::vector<Tube>;
using Key = std::vector<ColorCode>;

class Solver {
 public:
  int32_t stopSearchingTime = 200;
  int itemCount = 0;
  int32_t timer = 0;
  std::vector<Key> visited;
  std::vector<Move> answers;

  // The search of a hint / stuck check: fresh lists, timer 0, plan first move first.
  bool Solve(const Board& board) {
    visited.clear();
    answers.clear();
    timer = 0;
    SolvePuzzle(board);
    std::reverse(answers.begin(), answers.end());
    return !answers.empty();
  }

  static Key GetContainersState(const Board& b) {
    Key key;
    for (const Tube& t : b) {
      for (const ColorCode c : t.items) key.push_back(c);
      key.push_back(ColorCode::NONE);
    }
    return key;
  }

  static std::vector<Move> GetPossibleMoves(const Board& b) {
    std::vector<Move> moves;
    for (const Tube& o : b) {
      if (o.IsEmpty() || o.IsContainerSorted()) continue;
      for (const Tube& d : b) {
        if (&d == &o) continue;
        if (d.IsFull()) continue;
        if (!d.IsEmpty() && d.items.back() != o.items.back()) continue;
        if (o.IsContainsSameItems() && d.IsEmpty()) continue;
        moves.push_back(Move{o, d, o.items.back()});
      }
    }
    for (size_t i = 0; i < moves.size(); ++i) {
      if (!moves[i].destination.IsEmpty() && moves[i].destination.IsContainsSameItems()) {
        std::swap(moves[0], moves[i]);
        break;
      }
    }
    return moves;
  }

  static void PlayMove(Board& b, const Move& m) {
    Tube* o = nullptr;
    Tube* d = nullptr;
    for (Tube& t : b) {
      if (o == nullptr && t.id == m.origin.id) o = &t;
      if (d == nullptr && t.id == m.destination.id) d = &t;
    }
    for (;;) {
      d->items.push_back(o->items.back());
      o->items.pop_back();
      if (o->IsEmpty() || d->IsFull() || o->items.back() != d->items.back()) break;
    }
  }

  bool IsPuzzleSolved(const Board& b) const {
    int sorted = 0;
    for (const Tube& t : b) sorted += t.IsContainerSorted() ? 1 : 0;
    return sorted == itemCount;
  }

  bool IsVisited(const Board& b) const {
    const Key key = GetContainersState(b);
    for (const Key& k : visited) {
      bool match = true;
      for (size_t i = 0; i < k.size(); ++i) {
        if (k[i] != key[i]) {
          match = false;
          break;
        }
      }
      if (match) return true;
    }
    return false;
  }

  bool SolvePuzzle(const Board& b) {
    visited.push_back(GetContainersState(b));
    for (const Move& m : GetPossibleMoves(b)) {
      Board copy = b;
      PlayMove(copy, m);
      if (IsPuzzleSolved(copy)) {
        answers.push_back(m);
        return true;
      }
      if (timer >= stopSearchingTime) return false;
      if (IsVisited(copy)) continue;
      ++timer;
      if (SolvePuzzle(copy)) {
        answers.push_back(m);
        return true;
      }
      if (timer >= stopSearchingTime) return false;
    }
    return false;
  }
};

}  // namespace oracle
