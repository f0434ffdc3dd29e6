#pragma once
// The rules of the puzzle, once, for every stack representation: the board's tubes and the
// solver's tubes both call these, so the player and the solver can never disagree.
//
// A stack is described by its ball count and a colour accessor `colorAt(i)` (0 = bottom).
#include "board/color_code.h"

namespace pour_rule {

// Length of the run of one colour at the top of the stack (0 when empty).
template <class ColorAt>
constexpr int TopRunLength(int count, ColorAt colorAt) {
  if (count <= 0) return 0;
  const ColorCode top = colorAt(count - 1);
  int run = 1;
  while (run < count && colorAt(count - 1 - run) == top) ++run;
  return run;
}

// Whether one ball can go from the source onto the destination: the source has a ball and
// the destination is empty, or not full with the same colour on top.
template <class SrcColorAt, class DstColorAt>
constexpr bool CanPourOne(int srcCount, SrcColorAt srcColor, int dstCount, DstColorAt dstColor, int capacity) {
  if (srcCount <= 0) return false;
  if (dstCount == 0) return true;
  if (dstCount >= capacity) return false;
  return srcColor(srcCount - 1) == dstColor(dstCount - 1);
}

// Number of balls a move from source to destination carries: the smaller of the source's top
// run and the destination's free places, or 0 when the move is refused.
template <class SrcColorAt, class DstColorAt>
constexpr int PourCount(int srcCount, SrcColorAt srcColor, int dstCount, DstColorAt dstColor, int capacity) {
  if (!CanPourOne(srcCount, srcColor, dstCount, dstColor, capacity)) return 0;
  const int run = TopRunLength(srcCount, srcColor);
  const int room = capacity - dstCount;
  return run < room ? run : room;
}

// Every ball has the colour of the bottom ball (true for 0 or 1 ball).
template <class ColorAt>
constexpr bool IsSameColor(int count, ColorAt colorAt) {
  for (int i = 1; i < count; ++i) {
    if (colorAt(i) != colorAt(0)) return false;
  }
  return true;
}

// Non-empty, full, and all of one colour.
template <class ColorAt>
constexpr bool IsSorted(int count, ColorAt colorAt, int capacity) {
  return count > 0 && count == capacity && IsSameColor(count, colorAt);
}

}  // namespace pour_rule
