#include "content/art_palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "board/levels_data.h"
#include "content/art.h"
#include "platform/data_folder.h"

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

TEST(GamePalette, NamedColoursLookTheirNameAndStandOutOnDarkBackgrounds) {
  // Hue ranges (HSV degrees) for the colours whose names the player sees in the tutorial texts.
  struct Range {
    ColorCode code;
    float lo, hi;
  };
  const Range ranges[] = {{ColorCode::YELLOW, 45, 65}, {ColorCode::PURPLE, 260, 300},    {ColorCode::GREEN, 95, 150},
                          {ColorCode::RED, -10, 10},   {ColorCode::LIGHTBLUE, 185, 212}, {ColorCode::ORANGE, 20, 40},
                          {ColorCode::PINK, 305, 350}, {ColorCode::BLUE, 212, 255},      {ColorCode::CYAN, 165, 190}};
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
    EXPECT_GE(SrgbToLab(palette[k]).L, 30.0f) << ColorCodeName(static_cast<ColorCode>(k));
  }
}

TEST(GamePalette, BytesAndFloatsAgree) {
  const auto bytes = content::GamePaletteBytes();
  const auto floats = content::GamePalette();
  for (size_t k = 0; k < bytes.size(); ++k) {
    EXPECT_EQ(floats[k], Color::FromBytes(bytes[k].r, bytes[k].g, bytes[k].b));
  }
}

// A ball as the screen shows it: the body tinted by the ball colour with the skin's pattern and
// gloss laid over it, each opaque pixel rounded to 8 bits as a frame holds it, then seen with one
// kind of vision (simulated pixel by pixel). What the eye takes from a ball a few dozen pixels
// wide is the mean of those pixels.
class DrawnBalls {
 public:
  explicit DrawnBalls(ShapeType skin) {
    const content::ArtImage body = content::SkinShapeImage(skin);
    const content::ArtImage detail = content::SkinDetailImage(skin);
    for (int y = 0; y < body.height; ++y) {
      for (int x = 0; x < body.width; ++x) {
        const uint8_t* p = body.Pixel(x, y);
        if (p[3] < 128) continue;
        const uint8_t* d = detail.Pixel(x, y);
        const float da = d[3] / 255.0f;
        pixels_.push_back({p[0] / 255.0f * (1 - da), {d[0] / 255.0f * da, d[1] / 255.0f * da, d[2] / 255.0f * da}});
      }
    }
  }

  bool Empty() const { return pixels_.empty(); }

  Lab Seen(Color tint, content::Vision vision) const {
    double sum[3] = {0, 0, 0};
    for (const Px& px : pixels_) {
      const float rgb[3] = {tint.r, tint.g, tint.b};
      Color c{};
      float* out[3] = {&c.r, &c.g, &c.b};
      for (int k = 0; k < 3; ++k) *out[k] = std::round(std::clamp(px.body * rgb[k] + px.over[k], 0.0f, 1.0f) * 255.0f) / 255.0f;
      c.a = 1;
      const Color s = content::SimulateVision(c, vision);
      sum[0] += s.r, sum[1] += s.g, sum[2] += s.b;
    }
    const auto n = static_cast<double>(pixels_.size());
    return SrgbToLab({static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n), 1});
  }

 private:
  struct Px {
    float body;     // tint factor: the shade, less what the detail covers
    float over[3];  // the detail's own contribution
  };
  std::vector<Px> pixels_;
};

// Which colours meet on one board in the shipped catalogue.
std::array<std::array<bool, kColorCount>, kColorCount> ColoursSharingALevel() {
  std::array<std::array<bool, kColorCount>, kColorCount> together{};
  const std::string path = std::string(TUBESORT_ASSETS_DIR) + "/levels/LevelsData.json";
  const auto text = platform::ReadWholeFile(path);
  std::string error;
  const auto data = levels_json::ReadLevelsData(text.value_or(""), &error);
  EXPECT_TRUE(data.has_value()) << path << ": " << error;
  if (!data) return together;
  for (const LevelContainers& level : data->levels) {
    std::set<int> colours;
    for (ColorCode c : level.items) {
      if (IsBallColor(c)) colours.insert(static_cast<int>(c));
    }
    for (int i : colours) {
      for (int j : colours) together[static_cast<size_t>(i)][static_cast<size_t>(j)] = i != j;
    }
  }
  return together;
}

// Every pair of colours that share a level stays ΔE2000 20 apart for normal vision and 10 apart
// for each full dichromacy, on every skin, measured on the drawn pixels. The two colours no
// shipped level uses beside the others (a catalogue of one's own may) keep a smaller margin.
TEST(GamePalette, ColoursThatShareALevelStayApartAsDrawnForEveryVision) {
  const auto together = ColoursSharingALevel();
  int pairsTogether = 0;
  for (int i = 0; i < kColorCount; ++i) {
    for (int j = i + 1; j < kColorCount; ++j) pairsTogether += together[static_cast<size_t>(i)][static_cast<size_t>(j)] ? 1 : 0;
  }
  ASSERT_GE(pairsTogether, 120) << "the catalogue's 16 colours of its last levels";
  const auto palette = content::GamePalette();
  struct Worst {
    float distance = 1e9f;
    int i = 0, j = 0, skin = 0;
  };
  Worst worst[2][4];  // [shares a level][vision]
  for (int skin = 0; skin < kShapeTypeCount; ++skin) {
    const DrawnBalls balls(static_cast<ShapeType>(skin));
    ASSERT_FALSE(balls.Empty());
    for (int v = 0; v < 4; ++v) {
      std::vector<Lab> seen;
      for (const Color& c : palette) seen.push_back(balls.Seen(c, content::kVisions[v]));
      for (int i = 0; i < kColorCount; ++i) {
        for (int j = i + 1; j < kColorCount; ++j) {
          const float d = DeltaE2000(seen[static_cast<size_t>(i)], seen[static_cast<size_t>(j)]);
          Worst& w = worst[together[static_cast<size_t>(i)][static_cast<size_t>(j)] ? 1 : 0][v];
          if (d < w.distance) w = {d, i, j, skin};
        }
      }
    }
  }
  const float needTogether[4] = {20, 10, 10, 10}, needOthers[4] = {14, 7, 7, 7};
  for (int shared = 1; shared >= 0; --shared) {
    for (int v = 0; v < 4; ++v) {
      const Worst& w = worst[shared][v];
      const std::string where = std::string(ColorCodeName(static_cast<ColorCode>(w.i))) + " vs " +
                                std::string(ColorCodeName(static_cast<ColorCode>(w.j))) + " on " +
                                std::string(ShapeTypeName(static_cast<ShapeType>(w.skin))) + ", " +
                                content::VisionName(content::kVisions[v]);
      std::printf("%s pairs, %s: smallest dE2000 %.2f (%s)\n", shared ? "sharing a level" : "other",
                  content::VisionName(content::kVisions[v]), static_cast<double>(w.distance), where.c_str());
      EXPECT_GE(w.distance, (shared ? needTogether : needOthers)[v]) << where;
    }
  }
}

}  // namespace
