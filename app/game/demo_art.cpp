// Stand-in pictures for the renderer's demo board, drawn with signed distances.
#include "demo_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "platform/resources.h"

namespace game {
namespace {

using platform::Picture;

// Channels run from 0 to 1 and alpha is separate from the colour; Paint clamps them, so a painter
// may overshoot.
struct Rgba {
  float r, g, b, a;
};

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Paints a picture from a per-pixel function of the pixel centre.
Picture Paint(int w, int h, const std::function<Rgba(float x, float y)>& fn) {
  Picture p;
  p.width = w;
  p.height = h;
  p.rgba.resize(static_cast<size_t>(w * h) * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Sampling at pixel centres keeps shapes symmetric: across 128 pixels x runs from 0.5 to
      // 127.5, evenly around 64.
      const Rgba c = fn(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      uint8_t* px = &p.rgba[static_cast<size_t>(y * w + x) * 4];
      // The cast truncates, so adding 0.5 rounds to the nearest byte: 0.5 becomes 128, and a
      // clamped 1 gives 255.5, stored as 255.
      px[0] = static_cast<uint8_t>(Clamp01(c.r) * 255.0f + 0.5f);
      px[1] = static_cast<uint8_t>(Clamp01(c.g) * 255.0f + 0.5f);
      px[2] = static_cast<uint8_t>(Clamp01(c.b) * 255.0f + 0.5f);
      px[3] = static_cast<uint8_t>(Clamp01(c.a) * 255.0f + 0.5f);
    }
  }
  return p;
}

// Signed distance in pixels to a rounded rectangle with centre (cx, cy), half sizes hw and hh and
// corner radius r: negative inside, zero on the outline. At the centre of the tube below, qx is -4
// and qy is -168, so the result is -4 - 50 = -54, the distance to the nearer side.
float RoundRectSdf(float x, float y, float cx, float cy, float hw, float hh, float r) {
  const float qx = std::fabs(x - cx) - hw + r;
  const float qy = std::fabs(y - cy) - hh + r;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Cover(float sdf) { return Clamp01(0.5f - sdf); }

void Put(std::string path, Picture p) { platform::RegisterPicture(std::move(path), std::make_shared<Picture>(std::move(p))); }

}  // namespace

void RegisterDemoArt() {
  // Ball: a white shaded disc (tinted by the sprite colour) and its gloss.
  Put("Demo/BallShape", Paint(128, 128, [](float x, float y) {
        const float dx = x - 64, dy = y - 64;
        const float d = std::sqrt(dx * dx + dy * dy);
        // Darkens towards the lower right: shade is 1 while dx + dy is below about -38, 0.88 at
        // the centre and 0.65 at the far rim.
        const float shade = 1.0f - 0.35f * Clamp01((dx + dy) / 110.0f + 0.35f);
        return Rgba{shade, shade, shade, Cover(d - 56)};
      }));
  Put("Demo/BallDetail", Paint(128, 128, [](float x, float y) {
        const float hx = (x - 46) / 22, hy = (y - 40) / 14;
        const float gloss = Clamp01(1.0f - (hx * hx + hy * hy)) * 0.75f;
        const float d = std::sqrt((x - 64) * (x - 64) + (y - 64) * (y - 64));
        const float rim = Clamp01((d - 48) / 8) * Cover(d - 56) * 0.25f;
        const float a = gloss + rim * (1 - gloss);
        // White gloss lies over a black rim, and dividing by the combined alpha recovers the
        // colour without its alpha. Where both are zero the test avoids dividing by zero.
        const float v = a > 0 ? gloss / a : 0;
        return Rgba{v, v, v, a};
      }));
  Put("Demo/Tube", Paint(128, 456, [](float x, float y) {
        const float sdf = RoundRectSdf(x, y, 64, 236, 54, 218, 50);
        const float inside = Cover(sdf);
        // A glassy line centred 3 pixels inside the outline, fading to nothing 4 pixels to either
        // side: full at -3, zero at -7 and at 1.
        const float edge = Clamp01(1.0f - std::fabs(sdf + 3) / 4);
        return Rgba{0.85f, 0.92f, 1.0f, inside * 0.16f + edge * 0.55f};
      }));
  Put("Demo/TubeFront", Paint(128, 456, [](float x, float y) {
        const float rim = Cover(RoundRectSdf(x, y, 64, 14, 62, 10, 8));
        const float stripe = Cover(RoundRectSdf(x, y, 34, 220, 5, 170, 5)) * 0.45f;
        // Taking the larger value, not the sum, keeps the stripe from brightening the rim where
        // they overlap.
        const float a = std::max(rim * 0.9f, stripe);
        return Rgba{1, 1, 1, a};
      }));
  Put("Demo/Background", Paint(90, 160, [](float x, float y) {
        const float t = y / 160.0f;
        const float glow = Clamp01(1.0f - std::hypot(x - 70, y - 30) / 70.0f) * 0.25f;
        return Rgba{0.16f + 0.10f * t + glow, 0.18f + 0.05f * t + glow * 0.6f, 0.38f - 0.12f * t + glow * 0.3f, 1};
      }));
  Put("Demo/Round", Paint(160, 160, [](float x, float y) {
        const float d = std::hypot(x - 80, y - 80);
        const float body = Cover(d - 74);
        const float top = y < 80 ? 1.0f : 0.88f;
        return Rgba{0.26f * top, 0.55f * top, 0.95f * top, body};
      }));
  Put("Demo/Pill", Paint(160, 96, [](float x, float y) {
        const float sdf = RoundRectSdf(x, y, 80, 48, 78, 46, 44);
        return Rgba{0.09f, 0.08f, 0.22f, Cover(sdf) * 0.72f};
      }));
  Put("Demo/Green", Paint(240, 120, [](float x, float y) {
        const float sdf = RoundRectSdf(x, y, 120, 60, 116, 56, 40);
        const float k = y < 64 ? 1.0f : 0.82f;
        return Rgba{0.30f * k, 0.80f * k, 0.36f * k, Cover(sdf)};
      }));
  Put("Demo/Gem", Paint(96, 96, [](float x, float y) {
        // This distance has no unit: it is 1 on the diamond's outline. Multiplying by 40, about
        // the half width, brings it back to roughly pixels for Cover.
        const float d = std::fabs(x - 48) / 40 + std::fabs(y - 50) / 44;
        const float light = x < 48 ? 1.0f : 0.8f;
        return Rgba{0.35f * light, 0.85f * light, 1.0f * light, Cover((d - 1.0f) * 40)};
      }));
  platform::RegisterPicture("Demo/White", std::make_shared<Picture>(Paint(8, 8, [](float, float) {
                              return Rgba{1, 1, 1, 1};
                            })));
}

}  // namespace game
