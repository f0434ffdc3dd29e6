// The colour symbols: one mark per colour, each unlike every other even as a silhouette at the
// size of the smallest ball on screen, so that a board can be read without any colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/art.h"
#include "content/art_raster.h"

namespace {

// The mark's coverage at `size` px, as a plain grey picture shows it (no colour at all).
std::vector<float> Silhouette(int colour, int size) {
  const content::ArtImage small = content::raster::Resize(content::SymbolImage(colour), size, size);
  std::vector<float> out;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const uint8_t* p = small.Pixel(x, y);
      // Light face on a dark rim: what is left is the face's brightness times its coverage.
      out.push_back(p[3] / 255.0f * (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f);
    }
  }
  return out;
}

TEST(Symbols, EveryColourHasAMarkUnlikeTheOthersAtTheSmallestBallSize) {
  // The 18-tube board draws a ball about 40 px wide in a 540 x 960 window: the skin's square is
  // about 46 px there.
  constexpr int kSize = 46;
  std::vector<std::vector<float>> marks;
  for (int c = 0; c < kColorCount; ++c) {
    marks.push_back(Silhouette(c, kSize));
    float ink = 0;
    for (float v : marks.back()) ink += v;
    EXPECT_GT(ink, 40.0f) << "colour " << c << ": the mark is big enough to see";
    EXPECT_LT(ink, 0.45f * kSize * kSize) << "colour " << c << ": the mark leaves the ball's colour showing";
  }
  float closest = 1e9f;
  int ci = 0, cj = 0;
  for (int i = 0; i < kColorCount; ++i) {
    for (int j = i + 1; j < kColorCount; ++j) {
      float differ = 0, inkI = 0, inkJ = 0;
      for (size_t k = 0; k < marks[static_cast<size_t>(i)].size(); ++k) {
        differ += std::abs(marks[static_cast<size_t>(i)][k] - marks[static_cast<size_t>(j)][k]);
        inkI += marks[static_cast<size_t>(i)][k];
        inkJ += marks[static_cast<size_t>(j)][k];
      }
      // The share of the pair's ink that is not shared: a square and the same square turned
      // into a diamond differ by about a sixth; two copies of one mark by nothing.
      const float share = differ / (inkI + inkJ);
      if (share < closest) closest = share, ci = i, cj = j;
    }
  }
  EXPECT_GE(closest, 0.15f) << "colours " << ci << " and " << cj << " have marks too much alike";
}

}  // namespace
