#pragma once
// A tube packed into one 64-bit word, for the searches: 5 bits per ball from the bottom
// (slot i at bits 5i..5i+4), the ball count in the top 4 bits. Up to 12 balls per tube.
// Two tubes hold the same stack exactly when their words are equal.
#include <array>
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

constexpr ColorCode ColorAt(Word w, int slot) { return static_cast<ColorCode>((w >> (kBitsPerBall * slot)) & 31u); }

constexpr ColorCode Top(Word w) { return ColorAt(w, Count(w) - 1); }

// Colour accessor for the pour rule.
struct Colors {
  Word w;
  constexpr ColorCode operator()(int slot) const { return ColorAt(w, slot); }
};

constexpr Word Empty() { return 0; }

// kOnes[n]: the value 1 in each of the lowest n slots, so that c * kOnes[n] is n balls of c.
inline constexpr std::array<Word, kMaxBalls + 1> kOnes = [] {
  std::array<Word, kMaxBalls + 1> ones{};
  for (int n = 1; n <= kMaxBalls; ++n) ones[static_cast<size_t>(n)] = (ones[static_cast<size_t>(n - 1)] << kBitsPerBall) | 1;
  return ones;
}();

// Adds `n` balls of `color` on top (the caller keeps the count within kMaxBalls).
constexpr Word Push(Word w, ColorCode color, int n) {
  const int count = Count(w);
  Word balls = w & ((Word{1} << kCountShift) - 1);
  const Word c = static_cast<Word>(static_cast<int32_t>(color)) & 31u;
  balls |= (c * kOnes[static_cast<size_t>(n)]) << (kBitsPerBall * count);
  return balls | (static_cast<Word>(count + n) << kCountShift);
}

// Adds one ball on top (the count below kMaxBalls): Push(w, color, 1) in fewer steps, since the
// slots above the count are always zero in a word made by these functions.
constexpr Word PushOne(Word w, ColorCode color) {
  const Word c = static_cast<Word>(static_cast<int32_t>(color)) & 31u;
  return w + (c << (kBitsPerBall * Count(w))) + (Word{1} << kCountShift);
}

// Removes `n` balls from the top.
constexpr Word Pop(Word w, int n) {
  const int count = Count(w) - n;
  const Word balls = w & ((Word{1} << (kBitsPerBall * count)) - 1);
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

// A random word per tube index, for TubeHash.
inline constexpr int kSeededTubes = 64;
inline constexpr std::array<uint64_t, kSeededTubes> kTubeSeeds = [] {
  std::array<uint64_t, kSeededTubes> seeds{};
  for (int i = 0; i < kSeededTubes; ++i)
    seeds[static_cast<size_t>(i)] = Mix(0x9e3779b97f4a7c15ULL * static_cast<uint64_t>(i + 1));
  return seeds;
}();

// Hash contribution of tube `index` holding `w`; a position's hash is the xor over its tubes,
// so a move updates it from the two tubes it changes. One multiply: the high bits of the
// product depend on every bit of the word, and hash tables index by the high bits.
inline constexpr uint64_t kTubeHashMultiplier = 0xd6e8feb86659fd93ULL;
constexpr uint64_t TubeHash(int index, Word w) {
  const uint64_t seed = index < kSeededTubes ? kTubeSeeds[static_cast<size_t>(index)]
                                             : Mix(0x9e3779b97f4a7c15ULL * static_cast<uint64_t>(index + 1));
  return (w ^ seed) * kTubeHashMultiplier;
}
// The same for an index below kSeededTubes (the packed positions' tubes).
constexpr uint64_t SeededTubeHash(int index, Word w) {
  return (w ^ kTubeSeeds[static_cast<size_t>(index)]) * kTubeHashMultiplier;
}

}  // namespace tube_pack
