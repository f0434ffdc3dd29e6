// Levels kept per second by the level generator for a 5,000-level catalogue (the default
// ramp, seed 1, one thread), best of a few runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "solver/level_generator.h"

int main(int argc, char** argv) {
  int count = 5000;
  int runs = 5;
  if (argc > 1) count = std::max(1, std::atoi(argv[1]));
  if (argc > 2) runs = std::max(1, std::atoi(argv[2]));
  double best = 1e9;
  int64_t deals = 0;
  for (int r = 0; r < runs; ++r) {
    GenerateOptions o;
    o.count = count;
    o.seed = 1;
    LevelGenerator generator(o);
    LevelsData out;
    std::string error;
    deals = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = generator.Generate(
        out, [&](int, const GeneratedLevelInfo& info) { deals += info.deals; }, &error);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!ok) {
      std::fprintf(stderr, "levels_bench: %s\n", error.c_str());
      return 1;
    }
    best = std::min(best, s);
  }
  std::printf("generate: %d levels kept from %lld boards dealt in %.3f s: %.0f levels/s, %.0f boards solved or refused/s\n",
              count, static_cast<long long>(deals), best, count / best, static_cast<double>(deals) / best);
  return 0;
}
