#include "content/art.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using content::ArtImage;
namespace paths = content::paths;

// Generated on first use and kept for the whole run, since drawing the full set for each test
// would be wasted work.
const content::ArtMap& Art() {
  static const content::ArtMap art = content::GenerateArt();
  return art;
}

// A missing picture comes back as a shared empty one, so the caller's own size or Empty() check
// fails under the right trace instead of a lookup throwing.
const ArtImage& At(const std::string& path) {
  static const ArtImage empty;
  auto it = Art().find(path);
  return it == Art().end() ? empty : it->second;
}

// Brightness runs from 0 to 1. Fully opaque pixels are also counted as visible, so visible plus
// transparent gives the whole picture.
struct Stats {
  double meanLuma = 0, lumaStdDev = 0;
  size_t opaque = 0, visible = 0, transparent = 0;
};

// Needs at least one pixel, because the sums are divided by the pixel count. Brightness ignores
// alpha, so transparent pixels weigh in with whatever colour they hold; the mean is meaningful for
// opaque pictures such as the backgrounds.
Stats Measure(const ArtImage& img) {
  Stats s;
  double sum = 0, sum2 = 0;
  const size_t n = img.rgba.size() / 4;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = img.rgba.data() + i * 4;
    const double y = (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
    sum += y, sum2 += y * y;
    if (p[3] == 255) ++s.opaque;
    if (p[3] > 0) ++s.visible;
    else ++s.transparent;
  }
  s.meanLuma = sum / static_cast<double>(n);
  // The deviation comes from the mean of squares minus the squared mean. For a flat picture
  // rounding can push that slightly below zero, and the clamp keeps the root from becoming NaN.
  s.lumaStdDev = std::sqrt(std::max(0.0, sum2 / static_cast<double>(n) - s.meanLuma * s.meanLuma));
  return s;
}

// Both pictures must have the same size, as the index runs over the first one's bytes. Alpha is
// averaged in too: between two opaque pictures a result of 6 means the colour channels differ by 8
// on average.
double MeanAbsDiff(const ArtImage& a, const ArtImage& b) {
  double d = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) d += std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i]));
  return d / static_cast<double>(a.rgba.size());
}

TEST(Art, EveryListedPathExistsWithASaneSize) {
  const std::vector<std::string> all = paths::AllPicturePaths();
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size()) << "duplicate paths";
  // Equal counts, no duplicates and a picture found for each listed path together prove that the
  // two sets are the same.
  EXPECT_EQ(all.size(), Art().size()) << "GenerateArt makes exactly the listed pictures";
  for (const std::string& path : all) {
    SCOPED_TRACE(path);
    const ArtImage& img = At(path);
    ASSERT_FALSE(img.Empty());
    EXPECT_EQ(img.rgba.size(), static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
    EXPECT_GE(std::min(img.width, img.height), 12);
    EXPECT_LE(std::max(img.width, img.height), 512);
    // At least a twentieth must show: a 64 by 64 picture needs more than 204 visible pixels.
    EXPECT_GT(Measure(img).visible, static_cast<size_t>(img.width * img.height) / 20) << "mostly empty";
  }
  // The resource paths the game's code builds by name.
  EXPECT_EQ(paths::SkinShape(ShapeType::STAR_DOTS), "SpriteTypes/STAR_DOTS/SHAPE");
  EXPECT_EQ(paths::SkinDetail(ShapeType::CIRCLE), "SpriteTypes/CIRCLE/DETAIL");
  EXPECT_EQ(paths::BallThumbnail(ShapeType::HALLOW_HEXA_LINES), "BallsThumbnails/HALLOW_HEXA_LINES");
  EXPECT_EQ(paths::Background(0), "Backgrounds/BG1");
  // Indexes start at 0 and file names at 1, hence 17 gives BG18.
  EXPECT_EQ(paths::BackgroundThumbnail(17), "BackGroundThumbnails/BG18");
  EXPECT_FALSE(At("GDPR/btn_gdpr_ok").Empty());
  EXPECT_FALSE(At("GDPR/btn_gdpr_ok_grey").Empty());
}

TEST(Art, SkinShapesAreGreyscaleAndTintReady) {
  for (int v = 0; v < kShapeTypeCount; ++v) {
    const auto type = static_cast<ShapeType>(v);
    SCOPED_TRACE(ShapeTypeName(type));
    const ArtImage& shape = At(paths::SkinShape(type));
    const ArtImage& detail = At(paths::SkinDetail(type));
    ASSERT_EQ(shape.width, paths::kSkinSize);
    ASSERT_EQ(shape.height, paths::kSkinSize);
    ASSERT_EQ(detail.width, paths::kSkinSize);
    // The extremes start the wrong way round so that the first opaque pixel sets both.
    // Half-transparent edge pixels are left out, as their grey says little about the shading.
    int maxGrey = 0, minGrey = 255;
    for (int y = 0; y < shape.height; ++y) {
      for (int x = 0; x < shape.width; ++x) {
        const uint8_t* p = shape.Pixel(x, y);
        if (p[3] == 0) continue;
        ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << "coloured pixel at " << x << "," << y;
        if (p[3] == 255) maxGrey = std::max<int>(maxGrey, p[0]), minGrey = std::min<int>(minGrey, p[0]);
        // The detail never spills outside the body.
        EXPECT_LE(detail.Pixel(x, y)[3], p[3] + 2) << x << "," << y;
      }
    }
    // Tinting multiplies the grey by the ball's colour, so 245 of 255 leaves about 96 percent of
    // it.
    EXPECT_GE(maxGrey, 245) << "the lit part shows the palette colour at full strength";
    EXPECT_LE(minGrey, 170) << "the rim is shaded";
    // Corners are transparent, and the body covers a good part of the picture.
    EXPECT_EQ(shape.Pixel(0, 0)[3], 0);
    EXPECT_EQ(shape.Pixel(paths::kSkinSize - 1, paths::kSkinSize - 1)[3], 0);
    EXPECT_GT(Measure(shape).opaque, static_cast<size_t>(paths::kSkinSize * paths::kSkinSize) / 4);
    // Hollow shapes have a hole in the middle; solid ones do not.
    const bool hollow = ShapeIndex(type) >= 2 && ShapeIndex(type) <= 5;
    // Shape 5 is probed eight pixels lower than the others; a change to its outline may need a new
    // probe point.
    const uint8_t centre = shape.Pixel(paths::kSkinSize / 2, paths::kSkinSize / 2 + (ShapeIndex(type) == 5 ? 8 : 0))[3];
    if (hollow) EXPECT_EQ(centre, 0);
    else EXPECT_EQ(centre, 255);
  }
}

TEST(Art, SkinStylesDifferAndThumbnailsAreColoured) {
  std::set<std::vector<uint8_t>> details;
  for (int v = 0; v < kShapeTypeCount; ++v) details.insert(At(paths::SkinDetail(static_cast<ShapeType>(v))).rgba);
  EXPECT_EQ(details.size(), static_cast<size_t>(kShapeTypeCount));
  for (int shape = 0; shape < kShapeCount; ++shape) {
    const auto plain = static_cast<ShapeType>(shape);
    const size_t plainVisible = Measure(At(paths::SkinDetail(plain))).visible;
    for (int style = 1; style < kStyleCount; ++style) {
      const auto styled = static_cast<ShapeType>(style * kShapeCount + shape);
      EXPECT_GT(Measure(At(paths::SkinDetail(styled))).visible, plainVisible + 400)
          << ShapeTypeName(styled) << " shows its pattern";
      // Every style shares the body of its shape.
      EXPECT_EQ(At(paths::SkinShape(styled)).rgba, At(paths::SkinShape(plain)).rgba);
    }
  }
  for (int v = 0; v < kShapeTypeCount; ++v) {
    const ArtImage& thumb = At(paths::BallThumbnail(static_cast<ShapeType>(v)));
    size_t coloured = 0;
    for (size_t i = 0; i < thumb.rgba.size(); i += 4) {
      if (thumb.rgba[i + 3] > 200 && std::max({thumb.rgba[i], thumb.rgba[i + 1], thumb.rgba[i + 2]}) -
                                             std::min({thumb.rgba[i], thumb.rgba[i + 1], thumb.rgba[i + 2]}) >
                                         60) {
        ++coloured;
      }
    }
    EXPECT_GT(coloured, 2000u) << ShapeTypeName(static_cast<ShapeType>(v));
  }
}

TEST(Art, BackgroundsAreOpaqueCalmDarkAndDistinct) {
  for (int i = 0; i < 18; ++i) {
    SCOPED_TRACE(paths::Background(i));
    const ArtImage& bg = At(paths::Background(i));
    ASSERT_EQ(bg.width, paths::kBackgroundWidth);
    ASSERT_EQ(bg.height, paths::kBackgroundHeight);
    const Stats s = Measure(bg);
    EXPECT_EQ(s.opaque, static_cast<size_t>(bg.width * bg.height));
    EXPECT_GE(s.meanLuma, 0.04);
    EXPECT_LE(s.meanLuma, 0.30) << "bright balls must stand out";
    EXPECT_LE(s.lumaStdDev, 0.08) << "low contrast";
    const ArtImage& thumb = At(paths::BackgroundThumbnail(i));
    EXPECT_EQ(thumb.width, paths::kBackgroundThumbWidth);
    EXPECT_EQ(thumb.height, paths::kBackgroundThumbHeight);
    // The thumbnail must be the same scene made smaller, and shrinking hardly moves the mean
    // brightness.
    EXPECT_NEAR(Measure(thumb).meanLuma, s.meanLuma, 0.01);
    // Comparing only with earlier backgrounds covers each pair once.
    for (int j = 0; j < i; ++j) EXPECT_GT(MeanAbsDiff(bg, At(paths::Background(j))), 6.0) << "looks like BG" << j + 1;
  }
}

TEST(Art, TubeLayersLeaveTheInsideClear) {
  const ArtImage& back = At(std::string(paths::kTube));
  const ArtImage& front = At(std::string(paths::kTubeFront));
  ASSERT_EQ(back.width, paths::kTubeWidth);
  ASSERT_EQ(front.height, paths::kTubeHeight);
  const int cx = paths::kTubeWidth / 2;
  // Walks down the middle of the tube and stops 20 pixels above the inner bottom, where the glass
  // begins to show. The front layer is held to a stricter limit, about 6 percent opacity against
  // 25.
  for (int y = 60; y < paths::kTubeInnerBottom - 20; y += 20) {
    EXPECT_LT(back.Pixel(cx, y)[3], 64) << y;
    EXPECT_LT(front.Pixel(cx, y)[3], 16) << y;
  }
  // Glass walls at the sides, nothing outside them.
  EXPECT_GT(front.Pixel(cx - 53, 200)[3], 60);
  EXPECT_EQ(front.Pixel(1, 200)[3], 0);
  EXPECT_GT(front.Pixel(cx, paths::kTubeInnerBottom + 3)[3], 60) << "rounded bottom";
}

TEST(Art, LibraryDrawsOnDemandTheSamePictures) {
  content::ArtLibrary lib;
  EXPECT_EQ(lib.DrawnCount(), 0u);
  for (const std::string& path : paths::AllPicturePaths()) EXPECT_TRUE(lib.Knows(path)) << path;
  EXPECT_FALSE(lib.Knows("Sprites/NoSuchPicture"));
  EXPECT_EQ(lib.Find("Sprites/NoSuchPicture"), nullptr);
  const std::string picks[] = {paths::SkinShape(ShapeType::HEXA_SPIRAL), paths::SkinDetail(ShapeType::HEXA_SPIRAL),
                               paths::BallThumbnail(ShapeType::TRIANGLE_DOTS), paths::BackgroundThumbnail(4),
                               std::string(paths::kSpinWheel)};
  for (const std::string& path : picks) {
    const ArtImage* img = lib.Find(path);
    ASSERT_NE(img, nullptr) << path;
    EXPECT_EQ(img->rgba, At(path).rgba) << path;
    EXPECT_EQ(lib.Find(path), img) << "kept after the first request";
  }
  EXPECT_LE(lib.DrawnCount(), 6u) << "only what was asked for (and the thumbnail's background)";
  // Taken pictures are the same and leave nothing behind: the one kept for a thumbnail goes too.
  const size_t before = lib.DrawnCount();
  EXPECT_EQ(lib.Take(paths::Background(4)).rgba, At(paths::Background(4)).rgba);
  EXPECT_EQ(lib.DrawnCount(), before - 1);
  EXPECT_EQ(lib.Take(paths::Background(7)).rgba, At(paths::Background(7)).rgba) << "drawn when not kept";
  EXPECT_EQ(lib.DrawnCount(), before - 1);
  EXPECT_TRUE(lib.Take("Sprites/NoSuchPicture").Empty());
}

}  // namespace
