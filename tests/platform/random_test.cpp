/*
 * Checks the bounds, evenness and repeatability of random numbers, first on a RandomSource of its
 * own and then through the free functions that share one seed.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace platform {
namespace {

TEST(Random, IntegerRangeRule) {
  RandomSource r(7);
  struct Case {
    int min, max, expected;
  };
  // The upper bound is exclusive, so 4..5 can give only 4, and an empty or reversed range such as
  // 5..2 gives its first argument.
  for (const Case& c : {Case{5, 5, 5}, Case{5, 2, 5}, Case{-3, -3, -3}, Case{4, 5, 4}}) {
    EXPECT_EQ(r.Range(c.min, c.max), c.expected) << c.min << ".." << c.max;
  }
  // Every value of a small range comes up, none outside it, about evenly.
  std::array<int, 6> counts{};
  for (int i = 0; i < 60000; ++i) {
    const int v = r.Range(1, 7);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 7);
    ++counts[static_cast<size_t>(v - 1)];
  }
  // 60000 draws over six values average 10000 each with a standard deviation near 91, so 500
  // leaves ample room.
  for (int c : counts) EXPECT_NEAR(c, 10000, 500);
  // The widest range does not overflow.
  for (int i = 0; i < 1000; ++i) {
    const int v = r.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(v, std::numeric_limits<int>::max());
  }
}

TEST(Random, FloatRangeIsInclusiveAndSeedsReplay) {
  RandomSource r(1);
  float lo = 1, hi = 0;
  for (int i = 0; i < 200000; ++i) {
    const float v = r.Value();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  for (int i = 0; i < 1000; ++i) {
    const float v = r.Range(2.0f, -2.0f);  // either order
    EXPECT_GE(v, -2.0f);
    EXPECT_LE(v, 2.0f);
  }

  SetRandomSeed(42);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(RandomRange(0, 1000));
  EXPECT_EQ(RandomSeed(), 42u);
  // Setting the same seed again must restart the sequence, not continue it.
  SetRandomSeed(42);
  std::vector<int> again;
  for (int i = 0; i < 20; ++i) again.push_back(RandomRange(0, 1000));
  EXPECT_EQ(first, again);
  SetRandomSeed(43);
  std::vector<int> other;
  for (int i = 0; i < 20; ++i) other.push_back(RandomRange(0, 1000));
  EXPECT_NE(first, other);
}

}  // namespace
}  // namespace platform
