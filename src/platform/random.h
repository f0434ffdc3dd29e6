#pragma once
// Seedable random numbers. Game code draws through these so that a run replays exactly from
// its seed; only the platform reads the system's random source (for the default seed).
#include <cstdint>

namespace platform {

// xoshiro128** over a splitmix64-expanded seed: small, fast, and the same on every platform.
class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 0) { Seed(seed); }
  void Seed(uint64_t seed);

  uint32_t NextU32();
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
  int Range(int minInclusive, int maxExclusive);
  // Uniform float in [min, max], both ends included (also when max < min).
  float Range(float min, float max);
  // Uniform float in [0, 1], both ends included.
  float Value();

 private:
  uint32_t state_[4] = {};
};

// The engine-wide source. Until SetRandomSeed is called it is seeded once from the system's
// random source.
void SetRandomSeed(uint64_t seed);
// The seed in use (the system-chosen one when none was set), for logs and replays.
uint64_t RandomSeed();
int RandomRange(int minInclusive, int maxExclusive);
float RandomRange(float min, float max);
float RandomValue();
RandomSource& GlobalRandom();

}  // namespace platform
