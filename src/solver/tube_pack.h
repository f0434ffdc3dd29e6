#pragma once
// A tube packed into one 64-bit word, for the searches: 5 bits per ball from the bottom
// (slot i at bits 5i..5i+4), the ball count in the top 4 bits. Up to 12 balls per tube.
// Two tubes hold the same stack exactly when their words are equal.
#include <cstdint>

#include "board/color_code.h"
#include "board/pour_rule.h"

namespace tube_pack {

using Word = uint64_t;

inline constexpr int kMaxBalls = 12;
inline constexpr int kBitsPerBall = 5;
inline constexpr int kCountShift = 60;
inline constexpr int kMaxColorValue = 31;  // what 5 bits hold

constexpr int Count(Word w) { return static_cast<int>(w >> kCountShift); }

constexpr ColorCode ColorAt(Word w, int slot) {
  return static_cast<ColorCode>((w >> (kBitsPerBall * slot)) & 31u);
}

constexpr ColorCode Top(Word w) { return ColorAt(w, Count(w) - 1); }

// Colour accessor for the pour rule.
struct Colors {
  Word w;
  constexpr ColorCode operator()(int slot) const { return ColorAt(w, slot); }
};

constexpr Word Empty() { return 0; }

// Adds `n` balls of `color` on top (the caller keeps the count within kMaxBalls).
constexpr Word Push(Word w, ColorCode color, int n) {
  const int count = Count(w);
  Word balls = w & ((Word{1} << kCountShift) - 1);
  const Word c = static_cast<Word>(static_cast<int32_t>(color)) & 31u;
  const Word ones = ((Word{1} << (kBitsPerBall * n)) - 1) / 31;  // 1 in each of n slots
  balls |= (c * ones) << (kBitsPerBall * count);
  return balls | (static_cast<Word>(count + n) << kCountShift);
}

// Removes `n` balls from the top.
constexpr Word Pop(Word w, int n) {
  const int count = Count(w) - n;
  const Word balls = count == 0 ? 0 : (w & ((Word{1} << (kBitsPerBall * count)) - 1));
  return balls | (static_cast<Word>(count) << kCountShift);
}

constexpr bool IsSameColor(Word w) { return pour_rule::IsSameColor(Count(w), Colors{w}); }
constexpr bool IsSorted(Word w, int capacity) { return pour_rule::IsSorted(Count(w), Colors{w}, capacity); }

// Balls a move from `src` onto `dst` carries (0 when refused), by the one pour rule.
constexpr int PourCount(Word src, Word dst, int dstCapacity) {
  return pour_rule::PourCount(Count(src), Colors{src}, Count(dst), Colors{dst}, dstCapacity);
}

// Number of same-coloured runs in the stack (0 when empty).
constexpr int Runs(Word w) {
  const int count = Count(w);
  int runs = count > 0 ? 1 : 0;
  for (int i = 1; i < count; ++i) {
    if (ColorAt(w, i) != ColorAt(w, i - 1)) ++runs;
  }
  return runs;
}

constexpr uint64_t Mix(uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  x ^= x >> 31;
  return x;
}

// Hash contribution of tube `index` holding `w`; a position's hash is the xor over its tubes,
// so a move updates it from the two tubes it changes.
constexpr uint64_t TubeHash(int index, Word w) {
  return Mix(w + 0x9e3779b97f4a7c15ULL * static_cast<uint64_t>(index + 1));
}

}  // namespace tube_pack
