/*
 * Expands a 64-bit seed into four words of generator state and derives integers and floats from
 * its 32-bit outputs. The free functions share one global source, built on first use and used
 * without a lock. Each draw advances that source, so a replay needs the same seed and the same
 * order of draws.
 */
#include "platform/random.h"

#include <random>

namespace platform {
namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// `k` must be 1 to 31, since a shift by 32 is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

struct GlobalState {
  uint64_t seed = 0;
  RandomSource source;
  GlobalState() {
    std::random_device device;
    seed = (static_cast<uint64_t>(device()) << 32) ^ device();
    source.Seed(seed);
  }
};

GlobalState& Global() {
  static GlobalState state;
  return state;
}

}  // namespace

void RandomSource::Seed(uint64_t seed) {
  uint64_t x = seed;
  for (int i = 0; i < 4; i += 2) {
    const uint64_t v = SplitMix64(x);
    state_[i] = static_cast<uint32_t>(v);
    state_[i + 1] = static_cast<uint32_t>(v >> 32);
  }
  // From an all-zero state the generator would return 0 forever.
  if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
}

uint32_t RandomSource::NextU32() {
  const uint32_t result = Rotl(state_[1] * 5u, 7) * 9u;
  // Taken before the XOR steps change state_[1]; reordering these lines changes every replay.
  const uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 11);
  return result;
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first because the difference can overflow int: the full int range spans 4294967295.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - static_cast<int64_t>(minInclusive));
  // Lemire's multiply-and-reject: exact uniformity without a modulo bias.
  uint64_t m = static_cast<uint64_t>(NextU32()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    // For a span of 6 the threshold is 2^32 mod 6 = 4, so low words 0 to 3 are drawn again. One
    // call can thus use several outputs.
    const uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
    while (low < threshold) {
      m = static_cast<uint64_t>(NextU32()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  // The high word lies in [0, span): with Range(-2, 4), a high word of 5 gives 3.
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(m >> 32));
}

float RandomSource::Value() {
  // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come up.
  return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float RandomSource::Range(float min, float max) {
  const float v = min + (max - min) * Value();
  const float lo = min < max ? min : max;
  const float hi = min < max ? max : min;
  // Rounding can push the result just past an end, so it is clamped.
  return v < lo ? lo : (v > hi ? hi : v);
}

void SetRandomSeed(uint64_t seed) {
  GlobalState& g = Global();
  // Seeding through GlobalRandom() instead would leave RandomSeed() reporting the old seed.
  g.seed = seed;
  g.source.Seed(seed);
}

uint64_t RandomSeed() { return Global().seed; }
RandomSource& GlobalRandom() { return Global().source; }
int RandomRange(int minInclusive, int maxExclusive) { return Global().source.Range(minInclusive, maxExclusive); }
float RandomRange(float min, float max) { return Global().source.Range(min, max); }
float RandomValue() { return Global().source.Value(); }

}  // namespace platform
