#include "content/art_icon.h"

#include <array>

#include "content/art_palette.h"
#include "content/art_raster.h"

namespace content {

using namespace raster;

ArtImage AppIcon(int size) {
  // Drawn on a 256-unit grid scaled to `size`, so every size has the same shapes.
  const float k = static_cast<float>(size) / 256.0f;
  Canvas canvas(size, size);
  const V2 mid{128 * k, 128 * k};
  const auto tile = [&](V2 p) { return SdBox(p, mid, {120 * k, 120 * k}, 44 * k); };
  FillVertical(canvas, canvas.Full(), tile, Hex(0x3b4a8c), Hex(0x1d2447), 8 * k, 248 * k);

  const auto palette = GamePalette();
  const auto colour = [&](int i) {
    const platform::Color c = palette[static_cast<size_t>(i)];
    return Rgba{c.r, c.g, c.b, 1};
  };
  // Bottom to top; the middle tube is sorted.
  const std::array<std::array<int, 3>, 3> balls{{{1, 0, 2}, {0, 0, 0}, {2, 1, 1}}};
  const float ballR = 19 * k;
  for (int t = 0; t < 3; ++t) {
    const float cx = (60 + 68 * static_cast<float>(t)) * k;
    const V2 c{cx, 136 * k};
    const V2 half{27 * k, 84 * k};
    const auto tube = [&](V2 p) { return SdBox(p, c, half, 24 * k); };
    FillSoft(canvas, BoxAround(c, half.x, half.y, 12 * k), tube, Rgba{0, 0, 0, 0.35f}, 6 * k);
    FillColor(canvas, BoxAround(c, half.x, half.y), tube, Rgba{1, 1, 1, 0.16f});
    for (int b = 0; b < 3; ++b) {
      const V2 at{cx, (196 - 42 * static_cast<float>(b)) * k};
      const Rgba base = colour(balls[static_cast<size_t>(t)][static_cast<size_t>(b)]);
      const auto ball = [&](V2 p) { return SdCircle(p, at, ballR); };
      Fill(canvas, BoxAround(at, ballR, ballR), ball, [&](V2 p, float) {
        // Lit from the upper left.
        const float light = Clamp01(1 - Len(p - V2{at.x - ballR * 0.4f, at.y - ballR * 0.4f}) / (ballR * 1.6f));
        return Mix(Shade(base, 0.72f), Tint(base, 0.35f), light);
      });
    }
    // The glass: a rim and a highlight down the left side.
    const auto rim = [&](V2 p) { return std::abs(tube(p)) - 2.2f * k; };
    FillColor(canvas, BoxAround(c, half.x, half.y), rim, Rgba{1, 1, 1, 0.75f});
    const auto shine = [&](V2 p) { return SdSegment(p, {cx - 15 * k, 80 * k}, {cx - 15 * k, 190 * k}, 3 * k); };
    FillColor(canvas, BoxAround(c, half.x, half.y), shine, Rgba{1, 1, 1, 0.3f});
  }
  return canvas.ToImage();
}

}  // namespace content
