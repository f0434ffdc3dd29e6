#include "content/art_palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/art.h"

namespace {

using content::DeltaE2000;
using content::Lab;
using content::SrgbToLab;
using platform::Color;

// Reference pairs from Sharma, Wu and Dalal, "The CIEDE2000 colour-difference formula" (2005).
TEST(ColorScience, DeltaE2000MatchesPublishedPairs) {
  struct Pair {
    Lab p, q;
    float expected;
  };
  const Pair pairs[] = {
      {{50, 2.6772f, -79.7751f}, {50, 0, -82.7485f}, 2.0425f},
      {{50, -1.3802f, -84.2814f}, {50, 0, -82.7485f}, 1.0000f},
      {{50, 0, 0}, {50, -1, 2}, 2.3669f},
      {{50, 2.49f, -0.001f}, {50, -2.49f, 0.0009f}, 7.1792f},
      {{50, 2.5f, 0}, {73, 25, -18}, 27.1492f},
      {{50, 2.5f, 0}, {50, 3.1736f, 0.5854f}, 1.0000f},
      {{60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}, 1.2644f},
      {{22.7233f, 20.0904f, -46.694f}, {23.0331f, 14.973f, -42.5619f}, 2.0373f},
      {{90.8027f, -2.0831f, 1.441f}, {91.1528f, -1.6435f, 0.0447f}, 1.4441f},
  };
  for (const Pair& pr : pairs) {
    EXPECT_NEAR(DeltaE2000(pr.p, pr.q), pr.expected, 2e-3f);
    EXPECT_NEAR(DeltaE2000(pr.q, pr.p), pr.expected, 2e-3f);
  }
}

TEST(ColorScience, LabAndDeuteranopiaSimulation) {
  const Lab white = SrgbToLab({1, 1, 1});
  EXPECT_NEAR(white.L, 100, 0.01f);
  EXPECT_NEAR(white.a, 0, 0.01f);
  EXPECT_NEAR(SrgbToLab({1, 0, 0}).L, 53.24f, 0.05f);
  // Neutral greys keep their colour; red and green lose most of their red-green opposition.
  for (float v : {0.0f, 0.3f, 1.0f}) {
    const Color s = content::SimulateDeuteranopia({v, v, v});
    EXPECT_NEAR(s.r, v, 0.01f);
    EXPECT_NEAR(s.g, v, 0.01f);
    EXPECT_NEAR(s.b, v, 0.01f);
  }
  for (Color c : {Color{0.9f, 0.1f, 0.1f}, Color{0.1f, 0.7f, 0.1f}}) {
    EXPECT_LT(std::abs(SrgbToLab(content::SimulateDeuteranopia(c)).a), 0.5f * std::abs(SrgbToLab(c).a));
  }
}

float MinDistance(const std::vector<Lab>& labs, int* worstI, int* worstJ) {
  float best = 1e9f;
  for (size_t i = 0; i < labs.size(); ++i) {
    for (size_t j = i + 1; j < labs.size(); ++j) {
      const float d = DeltaE2000(labs[i], labs[j]);
      if (d < best) best = d, *worstI = static_cast<int>(i), *worstJ = static_cast<int>(j);
    }
  }
  return best;
}

TEST(GamePalette, ColoursAreFarApartAlsoForDeuteranopes) {
  const auto palette = content::GamePalette();
  std::vector<Lab> normal, deutan;
  for (const Color& c : palette) {
    EXPECT_EQ(c.a, 1.0f);
    normal.push_back(SrgbToLab(c));
  }
  // The first ten colours are those of most levels.
  for (int i = 0; i < 10; ++i) deutan.push_back(SrgbToLab(content::SimulateDeuteranopia(palette[static_cast<size_t>(i)])));
  int i = 0, j = 0;
  EXPECT_GE(MinDistance(normal, &i, &j), 20.0f) << ColorCodeName(static_cast<ColorCode>(i)) << " vs " << ColorCodeName(static_cast<ColorCode>(j));
  EXPECT_GE(MinDistance(deutan, &i, &j), 15.0f) << ColorCodeName(static_cast<ColorCode>(i)) << " vs " << ColorCodeName(static_cast<ColorCode>(j));
}

TEST(GamePalette, NamedColoursLookTheirNameAndStandOutOnDarkBackgrounds) {
  // Hue ranges (HSV degrees) for the colours whose names the player sees in the tutorial texts.
  struct Range {
    ColorCode code;
    float lo, hi;
  };
  const Range ranges[] = {{ColorCode::YELLOW, 45, 65},    {ColorCode::PURPLE, 260, 295}, {ColorCode::GREEN, 95, 150},
                          {ColorCode::RED, -10, 10},      {ColorCode::LIGHTBLUE, 185, 210}, {ColorCode::ORANGE, 20, 36},
                          {ColorCode::PINK, 310, 340},    {ColorCode::BLUE, 212, 238},   {ColorCode::CYAN, 168, 188}};
  const auto palette = content::GamePalette();
  for (const Range& r : ranges) {
    const Color c = palette[static_cast<size_t>(r.code)];
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    ASSERT_GT(mx - mn, 0.3f) << ColorCodeName(r.code) << " is too grey";
    float h = 0;
    if (mx == c.r) h = 60 * (c.g - c.b) / (mx - mn);
    else if (mx == c.g) h = 60 * (2 + (c.b - c.r) / (mx - mn));
    else h = 60 * (4 + (c.r - c.g) / (mx - mn));
    if (h < 0) h += 360;
    if (h > r.hi) h -= 360;
    EXPECT_GE(h, r.lo) << ColorCodeName(r.code);
    EXPECT_LE(h, r.hi) << ColorCodeName(r.code);
  }
  for (size_t k = 0; k < palette.size(); ++k) {
    EXPECT_GE(SrgbToLab(palette[k]).L, 36.0f) << ColorCodeName(static_cast<ColorCode>(k));
  }
}

TEST(GamePalette, BytesAndFloatsAgree) {
  const auto bytes = content::GamePaletteBytes();
  const auto floats = content::GamePalette();
  for (size_t k = 0; k < bytes.size(); ++k) {
    EXPECT_EQ(floats[k], Color::FromBytes(bytes[k].r, bytes[k].g, bytes[k].b));
  }
}



// What the eye takes from a ball drawn a few dozen pixels wide: the mean colour of its opaque
// pixels, the body tinted by the ball colour and the skin's pattern and gloss laid over it.
Lab DrawnBall(const content::ArtImage& body, const content::ArtImage& detail, Color tint) {
  double r = 0, g = 0, b = 0, weight = 0;
  for (int y = 0; y < body.height; ++y) {
    for (int x = 0; x < body.width; ++x) {
      const uint8_t* p = body.Pixel(x, y);
      const float a = p[3] / 255.0f;
      if (a < 0.5f) continue;
      float cr = p[0] / 255.0f * tint.r, cg = p[1] / 255.0f * tint.g, cb = p[2] / 255.0f * tint.b;
      if (!detail.Empty()) {
        const uint8_t* d = detail.Pixel(x * detail.width / body.width, y * detail.height / body.height);
        const float da = d[3] / 255.0f;
        cr = cr * (1 - da) + d[0] / 255.0f * da;
        cg = cg * (1 - da) + d[1] / 255.0f * da;
        cb = cb * (1 - da) + d[2] / 255.0f * da;
      }
      r += cr;
      g += cg;
      b += cb;
      weight += 1;
    }
  }
  const auto mean = [weight](double v) { return static_cast<float>(v / std::max(1.0, weight)); };
  return SrgbToLab({mean(r), mean(g), mean(b), 1});
}

// Every pair of the 18 colours stays apart as drawn, on every skin: sky blue, azure and navy
// included. One skin of each style keeps the run short; the styles differ in pattern, the
// shapes of a style only in outline.
TEST(GamePalette, ColoursStayApartAsDrawnOnEverySkinStyle) {
  const auto palette = content::GamePalette();
  for (int style = 0; style < 4; ++style) {
    const auto type = static_cast<ShapeType>(style * 9);
    SCOPED_TRACE(std::string(ShapeTypeName(type)));
    const content::ArtImage body = content::SkinShapeImage(type);
    const content::ArtImage detail = content::SkinDetailImage(type);
    ASSERT_FALSE(body.Empty());
    std::vector<Lab> drawn;
    for (const Color& c : palette) drawn.push_back(DrawnBall(body, detail, c));
    int i = 0, j = 0;
    EXPECT_GE(MinDistance(drawn, &i, &j), 12.0f)
        << ColorCodeName(static_cast<ColorCode>(i)) << " vs " << ColorCodeName(static_cast<ColorCode>(j));
    const Lab sky = drawn[static_cast<size_t>(ColorCode::LIGHTBLUE)];
    const Lab azure = drawn[static_cast<size_t>(ColorCode::C11)];
    const Lab navy = drawn[static_cast<size_t>(ColorCode::BLUE)];
    EXPECT_GE(DeltaE2000(sky, azure), 15.0f) << "sky blue vs azure";
    EXPECT_GE(DeltaE2000(azure, navy), 15.0f) << "azure vs navy";
  }
}

}  // namespace
