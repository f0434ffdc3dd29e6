#pragma once
// The puzzle as a value: tubes of colours with their capacity, the pour rule, the win test and
// the one function that applies a pour. The scene's tubes and balls animate what this says; the
// solvers build their packed positions from it.
#include <vector>

#include "board/color_code.h"
#include "board/pour_rule.h"

struct BoardTube {
  int capacity = 0;
  std::vector<ColorCode> balls;  // bottom first; the last is the top

  int Count() const { return static_cast<int>(balls.size()); }
  bool IsEmpty() const { return balls.empty(); }
  bool IsFull() const { return Count() >= capacity; }
  ColorCode Top() const { return balls.empty() ? ColorCode::NONE : balls.back(); }
  auto Colors() const {
    return [this](int i) { return balls[static_cast<size_t>(i)]; };
  }
  bool IsSameColor() const { return pour_rule::IsSameColor(Count(), Colors()); }
  bool IsSorted() const { return pour_rule::IsSorted(Count(), Colors(), capacity); }

  friend bool operator==(const BoardTube&, const BoardTube&) = default;
};

// What one pour carried: `count` balls of `color` from tube `origin` onto tube `destination`
// (count 0: the pour was refused and nothing changed).
struct Pour {
  int origin = -1;
  int destination = -1;
  int count = 0;
  ColorCode color = ColorCode::NONE;

  friend bool operator==(const Pour&, const Pour&) = default;
};

struct BoardState {
  std::vector<BoardTube> tubes;  // tube id = list position
  int itemCount = 0;             // colours of the level: that many sorted tubes win

  int TubeCount() const { return static_cast<int>(tubes.size()); }
  bool HasTube(int id) const { return id >= 0 && id < TubeCount(); }
  // Balls a pour from `origin` onto `destination` would carry; 0 when refused, for an unknown
  // tube, or when both are the same tube.
  int PourCount(int origin, int destination) const;
  int SortedCount() const;
  // As many sorted tubes as the level has colours.
  bool IsSolved() const { return SortedCount() == itemCount; }

  friend bool operator==(const BoardState&, const BoardState&) = default;
};

// Carries the origin's top run onto the destination as far as the pour rule allows, at once,
// and says what it carried.
Pour ApplyPour(BoardState& state, int origin, int destination);
// The inverse of a pour that `ApplyPour` returned: puts its balls back on the origin. False
// (nothing changed) when the board does not show that pour's result.
bool UndoPour(BoardState& state, const Pour& pour);
