// Eighteen calm backgrounds: mid-to-dark gradients with one soft motif each, so that bright
// balls stay readable on top. Drawn at a low portrait resolution in float RGB, then dithered.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/art.h"
#include "content/art_raster.h"
#include "platform/random.h"

namespace content {
namespace {

using raster::Clamp01;
using raster::Floor;
using raster::FastAtan2;
using raster::Fract;
using raster::Mod;
using raster::Round;
using raster::Hex;
using raster::kPi;
using raster::Lerp;
using raster::Rgba;
using raster::Smoothstep;

constexpr int kW = paths::kBackgroundWidth;
constexpr int kH = paths::kBackgroundHeight;

// The platform's random source, seeded per picture; every draw of the painting is a float.
struct Rng {
  // Draws come from one running sequence, so adding or removing a draw in a motif changes all the
  // random values after it.
  platform::RandomSource source;
  explicit Rng(uint32_t seed) : source(seed) {}
  uint32_t Next() { return source.NextU32(); }
  float Unit() { return source.Value(); }
  float Range(float a, float b) { return source.Range(a, b); }
};

class Layer {
 public:
  Layer() : px_(static_cast<size_t>(kW) * kH * 3, 0.0f) {}
  // Does no bounds check; the drawing methods clip their loops to the layer first. Pixel (2, 1)
  // starts at float (kW + 2) * 3.
  float* At(int x, int y) { return px_.data() + (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 3; }
  void Over(int x, int y, Rgba c, float a) {
    // Skips pixels with no coverage, which are common in the square boxes around round shapes.
    if (a <= 0) return;
    float* p = At(x, y);
    // Moves the channel the fraction `a` of the way to the colour: from 0.2 towards 1.0 with a =
    // 0.25 gives 0.4.
    p[0] += (c.r - p[0]) * a;
    p[1] += (c.g - p[1]) * a;
    p[2] += (c.b - p[2]) * a;
  }
  void Add(int x, int y, Rgba c, float a) {
    // Only brightens and has no upper limit, so overlapping lights add up. The colour's own alpha
    // is not used.
    float* p = At(x, y);
    p[0] += c.r * a;
    p[1] += c.g * a;
    p[2] += c.b * a;
  }

  // Vertical gradient through three stops (top, middle at `mid`, bottom).
  void Gradient(Rgba top, Rgba middle, Rgba bottom, float mid = 0.5f) {
    for (int y = 0; y < kH; ++y) {
      const float t = (static_cast<float>(y) + 0.5f) / kH;
      const Rgba c =
          t < mid ? raster::Mix(top, middle, Smoothstep(0, mid, t)) : raster::Mix(middle, bottom, Smoothstep(mid, 1, t));
      for (int x = 0; x < kW; ++x) {
        float* p = At(x, y);
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
      }
    }
  }

  // Soft additive light: (1 - (r/R)^2)^2 falloff.
  void Glow(float cx, float cy, float radius, Rgba c, float strength, float squashY = 1) {
    // The box is clipped to the layer, so a centre outside it still works: the sunburst puts its
    // glow above the top edge.
    const int x0 = std::max(0, static_cast<int>(cx - radius)), x1 = std::min(kW, static_cast<int>(cx + radius) + 1);
    const float ry = radius * squashY;
    const int y0 = std::max(0, static_cast<int>(cy - ry)), y1 = std::min(kH, static_cast<int>(cy + ry) + 1);
    const float inv = 1.0f / (radius * radius);
    for (int y = y0; y < y1; ++y) {
      // Dividing by squashY turns the circle into an ellipse: radius 260 with squashY 1.2 reaches
      // 312 px up and down but still 260 px sideways.
      const float dy = (static_cast<float>(y) + 0.5f - cy) / squashY;
      for (int x = x0; x < x1; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - cx;
        // Half the radius out, q is 0.75 and the light is 0.75 * 0.75, or about 56 percent.
        // Corners of the box lie outside the ellipse, have q below 0 and are skipped.
        const float q = 1 - (dx * dx + dy * dy) * inv;
        if (q > 0) Add(x, y, c, strength * q * q);
      }
    }
  }

  // A disc with a soft edge (`soft` px) and an optional brighter rim, blended over.
  void Disc(float cx, float cy, float r, Rgba c, float alpha, float soft, float rim = 0) {
    const int x0 = std::max(0, static_cast<int>(cx - r - soft)), x1 = std::min(kW, static_cast<int>(cx + r + soft) + 1);
    const int y0 = std::max(0, static_cast<int>(cy - r - soft)), y1 = std::min(kH, static_cast<int>(cy + r + soft) + 1);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
        // Signed distance to the edge: negative inside, positive outside.
        const float d = std::sqrt(dx * dx + dy * dy) - r;
        // The edges are given in falling order, so coverage goes from 1 at `soft` px inside,
        // through a half on the edge, to 0 at `soft` px outside.
        float a = Smoothstep(soft, -soft, d);
        // Brightens the outer 35 percent of the radius, most at the edge: a rim of 0.6 raises the
        // opacity there by up to 1.6 times.
        if (rim > 0) a *= 1 + rim * Smoothstep(-r * 0.35f, 0, d);
        Over(x, y, c, alpha * a);
      }
    }
  }

  // A ring outline.
  void Ring(float cx, float cy, float r, float width, Rgba c, float alpha) {
    const float reach = r + width + 1.5f;
    const int x0 = std::max(0, static_cast<int>(cx - reach)), x1 = std::min(kW, static_cast<int>(cx + reach) + 1);
    const int y0 = std::max(0, static_cast<int>(cy - reach)), y1 = std::min(kH, static_cast<int>(cy + reach) + 1);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
        // Distance to the nearer side of the band, negative within it. With r = 10 and width 1.4,
        // a pixel 10.5 px out gets 0.5 - 0.7 = -0.2, so its coverage is 0.7.
        const float d = std::abs(std::sqrt(dx * dx + dy * dy) - r) - width * 0.5f;
        Over(x, y, c, alpha * Clamp01(0.5f - d));
      }
    }
  }

  // Fills below a wavy line y(x) = base + sum of sines, with a soft edge and a light crest.
  void Wave(float base, float a1, float k1, float p1, float a2, float k2, float p2, Rgba fill, float alpha, float crest = 0.0f) {
    for (int x = 0; x < kW; ++x) {
      const float fx = static_cast<float>(x) + 0.5f;
      const float top = base + a1 * std::sin(k1 * fx + p1) + a2 * std::sin(k2 * fx + p2);
      // Starts two rows above the line to catch the soft edge and the crest, and runs to the
      // bottom. A wave painted later therefore covers the lower part of earlier ones.
      for (int y = std::max(0, static_cast<int>(top) - 2); y < kH; ++y) {
        const float d = static_cast<float>(y) + 0.5f - top;
        Over(x, y, fill, alpha * Clamp01(d + 0.5f));
        // The crest light is strongest at the line and fades out 6 px below it; 3 px down it has
        // half its strength.
        if (crest > 0 && d > -1 && d < 6) Add(x, y, {1, 1, 1, 1}, crest * (1 - d / 6) * Clamp01(d + 1));
      }
    }
  }

  // Darkens towards the corners.
  void Vignette(float strength) {
    // The horizontal part depends only on x, so it is worked out once per column instead of once
    // per pixel.
    std::array<float, kW> cols{};
    for (int x = 0; x < kW; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / kW * 2 - 1;
      cols[static_cast<size_t>(x)] = u * u * 0.8f;
    }
    for (int y = 0; y < kH; ++y) {
      const float v = (static_cast<float>(y) + 0.5f) / kH * 2 - 1;
      const float rowTerm = v * v * 0.55f;
      for (int x = 0; x < kW; ++x) {
        // Subtracting 0.35 leaves a middle area untouched. In the far corner the sum is 0.8 + 0.55
        // - 0.35 = 1, so q is 0.8; a strength of 0.28 then leaves about 75 percent of the light.
        const float q = Clamp01((cols[static_cast<size_t>(x)] + rowTerm - 0.35f) * (1.0f / 1.25f));
        const float k = 1 - strength * q * q * (3 - 2 * q);
        float* p = At(x, y);
        p[0] *= k, p[1] *= k, p[2] *= k;
      }
    }
  }

  ArtImage ToImage() const {
    ArtImage img(kW, kH);
    // Ordered dither against banding in the smooth gradients.
    static constexpr float kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const float* p = px_.data();
    uint8_t* o = img.rgba.data();
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x, p += 3, o += 4) {
        // Thresholds run from 1/32 to 31/32 and are added before the cast drops the fraction. A
        // level of 100.25 becomes 101 in 4 of every 16 pixels and 100 in the others, so the
        // average is kept.
        const float dither = (kBayer[y & 3][x & 3] + 0.5f) * (1.0f / 16.0f);
        for (int c = 0; c < 3; ++c) {
          const float v = p[c] * 255.0f + dither;
          // Clamped before the cast because added light can exceed 255, and converting an
          // out-of-range float to a byte is undefined.
          o[c] = static_cast<uint8_t>(v <= 0 ? 0.0f : (v >= 255.0f ? 255.0f : v));
        }
        o[3] = 255;
      }
    }
    return img;
  }

 private:
  std::vector<float> px_;
};

// Smooth value noise on a coarse lattice, bilinear with a smoothstep.
class Noise {
 public:
  Noise(int cells, uint32_t seed) : n_(cells), v_(static_cast<size_t>(cells) * static_cast<size_t>(cells)) {
    Rng rng(seed);
    for (float& f : v_) f = rng.Unit();
  }
  float At(float fx, float fy) const {  // lattice units, non-negative; wraps around
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const int x0 = ix % n_, y0 = iy % n_, x1 = (x0 + 1) % n_, y1 = (y0 + 1) % n_;
    const auto idx = [this](int x, int y) {
      return v_[static_cast<size_t>(y) * static_cast<size_t>(n_) + static_cast<size_t>(x)];
    };
    const float a = Lerp(idx(x0, y0), idx(x1, y0), sx), b = Lerp(idx(x0, y1), idx(x1, y1), sx);
    return Lerp(a, b, sy);
  }

 private:
  int n_;
  std::vector<float> v_;
};

// sin(a x + b y) from per-column and per-row tables.
class Waves {
 public:
  // Four small tables replace a sine call for each pixel, which counts where a motif evaluates the
  // wave over the whole picture.
  Waves(float a, float b) {
    for (int x = 0; x < kW; ++x) {
      sx_[static_cast<size_t>(x)] = std::sin(a * static_cast<float>(x));
      cx_[static_cast<size_t>(x)] = std::cos(a * static_cast<float>(x));
    }
    for (int y = 0; y < kH; ++y) {
      sy_[static_cast<size_t>(y)] = std::sin(b * static_cast<float>(y));
      cy_[static_cast<size_t>(y)] = std::cos(b * static_cast<float>(y));
    }
  }
  float At(int x, int y) const {
    // The addition formula: sin(p + q) = sin p cos q + cos p sin q, with p = a x and q = b y.
    return sx_[static_cast<size_t>(x)] * cy_[static_cast<size_t>(y)] + cx_[static_cast<size_t>(x)] * sy_[static_cast<size_t>(y)];
  }

 private:
  std::array<float, kW> sx_{}, cx_{};
  std::array<float, kH> sy_{}, cy_{};
};

void Bokeh(Layer& l, Rng& rng, int count, Rgba a, Rgba b, float rMin, float rMax, float alphaMax) {
  for (int i = 0; i < count; ++i) {
    // Drawn first and kept, because the edge softness depends on it: a 20 px disc gets 20 * 0.18 +
    // 1.5 = 5.1 px.
    const float r = rng.Range(rMin, rMax);
    // Centres may lie up to 10 px outside the picture, so some discs are cut by its border.
    l.Disc(rng.Range(-10, kW + 10), rng.Range(-10, kH + 10), r, raster::Mix(a, b, rng.Unit()), rng.Range(0.25f, 1.0f) * alphaMax,
           r * 0.18f + 1.5f, 0.6f);
  }
}

ArtImage Make(int index) {
  Layer l;
  Rng rng(static_cast<uint32_t>(index) + 101u);
  switch (index) {
    case 0: {  // twilight bokeh
      l.Gradient(Hex(0x191c48), Hex(0x2a2660), Hex(0x3b2c6c));
      l.Glow(kW * 0.5f, kH * 0.3f, 260, Hex(0x6a5acd), 0.10f, 1.2f);
      Bokeh(l, rng, 16, Hex(0x9d8cff), Hex(0xff9ad5), 8, 34, 0.10f);
      break;
    }
    case 1: {  // ocean waves
      l.Gradient(Hex(0x0c2743), Hex(0x123e60), Hex(0x185374), 0.55f);
      l.Glow(kW * 0.7f, kH * 0.15f, 200, Hex(0x4fb3d9), 0.10f);
      const Rgba c[4] = {Hex(0x1b5f80), Hex(0x17506e), Hex(0x12425d), Hex(0x0e344c)};
      for (int i = 0; i < 4; ++i) {
        const float fi = static_cast<float>(i);
        l.Wave(kH * (0.58f + 0.1f * fi), 7 - fi, 0.025f + 0.004f * fi, fi * 1.7f, 3, 0.061f, fi * 2.3f, c[i], 0.9f, 0.035f);
      }
      break;
    }
    case 2: {  // plum diamond lattice
      l.Gradient(Hex(0x2b1945), Hex(0x3b1f55), Hex(0x4a2361));
      l.Glow(kW * 0.5f, kH * 0.45f, 300, Hex(0xb05fd0), 0.10f, 1.3f);
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const float u = (static_cast<float>(x) + static_cast<float>(y) * 0.6f) / 34.0f,
                      v = (static_cast<float>(x) - static_cast<float>(y) * 0.6f) / 34.0f;
          const float du = std::abs(u - Round(u)) * 34.0f, dv = std::abs(v - Round(v)) * 34.0f;
          const float d = std::min(du, dv) - 0.6f;
          l.Add(x, y, Hex(0xd9b3ff), 0.045f * Clamp01(0.5f - d));
        }
      }
      break;
    }
    case 3: {  // forest dusk: hills and light shafts
      l.Gradient(Hex(0x173a3a), Hex(0x1d4a40), Hex(0x123329), 0.6f);
      const Waves shafts(0.8f * 0.045f, 0.45f * 0.045f);
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          l.Add(x, y, Hex(0xbfffd9), 0.02f * Smoothstep(0.6f, 1.0f, shafts.At(x, y)) * (1 - static_cast<float>(y) / kH));
        }
      }
      l.Wave(kH * 0.66f, 14, 0.018f, 0.4f, 6, 0.05f, 1.0f, Hex(0x1a4a3a), 0.9f);
      l.Wave(kH * 0.76f, 12, 0.022f, 2.1f, 5, 0.057f, 0.3f, Hex(0x153d30), 0.95f);
      l.Wave(kH * 0.86f, 10, 0.027f, 4.0f, 4, 0.07f, 2.2f, Hex(0x0f3026), 1.0f);
      break;
    }
    case 4: {  // berry bokeh
      l.Gradient(Hex(0x34122c), Hex(0x4a1a3d), Hex(0x5a1f48));
      l.Glow(kW * 0.3f, kH * 0.7f, 240, Hex(0xff6fa8), 0.08f);
      Bokeh(l, rng, 18, Hex(0xff8fc0), Hex(0xffc07a), 6, 30, 0.09f);
      break;
    }
    case 5: {  // slate with a dot grid
      l.Gradient(Hex(0x1f3142), Hex(0x263d50), Hex(0x2c475c));
      l.Glow(kW * 0.5f, kH * 0.35f, 260, Hex(0x6fc2c9), 0.09f, 1.4f);
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const float fx = Mod(static_cast<float>(x) + 0.5f, 22.5f) - 11.25f,
                      fy = Mod(static_cast<float>(y) + 0.5f, 22.5f) - 11.25f;
          const float d = std::sqrt(fx * fx + fy * fy) - 1.8f;
          l.Add(x, y, Hex(0xcff3ff), 0.075f * Clamp01(0.5f - d));
        }
      }
      break;
    }
    case 6: {  // starry night with a moon glow
      l.Gradient(Hex(0x0a1230), Hex(0x141d47), Hex(0x222a5c), 0.6f);
      l.Glow(kW * 0.78f, kH * 0.12f, 150, Hex(0xfff2c4), 0.16f);
      l.Disc(kW * 0.78f, kH * 0.12f, 15, Hex(0xfff6dc), 0.22f, 3.0f);
      for (int i = 0; i < 70; ++i) {
        const float x = rng.Range(0, kW), y = rng.Range(0, kH * 0.85f), r = rng.Range(0.5f, 1.3f);
        l.Disc(x, y, r, Hex(0xffffff), rng.Range(0.15f, 0.45f), 0.7f);
      }
      l.Wave(kH * 0.9f, 6, 0.02f, 1.3f, 3, 0.05f, 0.2f, Hex(0x101838), 0.9f);
      break;
    }
    case 7: {  // deep sea bubbles
      l.Gradient(Hex(0x0c3350), Hex(0x0b2c47), Hex(0x08203a));
      const Waves w1(0.05f, 0.012f), w2(0.021f, -0.008f);
      for (int y = 0; y < kH; ++y) {
        const float fall = 1 - static_cast<float>(y) / kH;
        for (int x = 0; x < kW; ++x) {
          const float s = w1.At(x, y) * w2.At(x, y);
          l.Add(x, y, Hex(0x7fd8ff), 0.035f * Smoothstep(0.4f, 1.0f, s) * fall * fall);
        }
      }
      for (int i = 0; i < 22; ++i) {
        const float r = rng.Range(3, 14);
        l.Ring(rng.Range(0, kW), rng.Range(0, kH), r, 1.4f, Hex(0xa8e6ff), rng.Range(0.08f, 0.2f));
      }
      break;
    }
    case 8: {  // sunset dunes
      l.Gradient(Hex(0x2f1f4d), Hex(0x5a2f55), Hex(0x7a4248), 0.55f);
      l.Glow(kW * 0.5f, kH * 0.55f, 200, Hex(0xffa86b), 0.14f, 0.7f);
      l.Wave(kH * 0.62f, 10, 0.016f, 0.2f, 4, 0.041f, 1.1f, Hex(0x4c2a4c), 0.85f);
      l.Wave(kH * 0.72f, 12, 0.013f, 2.5f, 5, 0.037f, 0.1f, Hex(0x3e2244), 0.92f);
      l.Wave(kH * 0.84f, 9, 0.019f, 4.4f, 3, 0.05f, 2.0f, Hex(0x2f1a38), 1.0f);
      break;
    }
    case 9: {  // honeycomb
      l.Gradient(Hex(0x0f353b), Hex(0x15434a), Hex(0x1b5057));
      l.Glow(kW * 0.5f, kH * 0.5f, 300, Hex(0x5fd3c8), 0.07f, 1.5f);
      const float s = 20.0f;  // hexagon circumradius
      const float w = s * std::sqrt(3.0f), hgt = s * 1.5f;
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
          float best = 1e9f;
          // Nearest centre among the candidates of two offset rows (pointy-top tiling).
          const int row = static_cast<int>(Floor(py / hgt));
          for (int rr = row - 1; rr <= row + 1; ++rr) {
            const float off = (rr & 1) ? w * 0.5f : 0.0f;
            const float cx = Round((px - off) / w) * w + off, cy = static_cast<float>(rr) * hgt;
            const float dx = std::abs(px - cx), dy = std::abs(py - cy);
            // Hexagon distance (pointy top): max of the three slab distances.
            const float hd = std::max(dx * 0.8660254f + dy * 0.5f, dy);
            best = std::min(best, hd);
          }
          const float edge = std::abs(best - s * 0.8660254f * 0.98f) - 0.7f;
          l.Add(x, y, Hex(0x9ff5ea), 0.05f * Clamp01(0.5f - edge));
        }
      }
      break;
    }
    case 10: {  // charcoal diagonal stripes
      l.Gradient(Hex(0x20283c), Hex(0x262f46), Hex(0x2d3752));
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const float u = (static_cast<float>(x) + static_cast<float>(y)) / 46.0f;
          const float f = Fract(u);
          l.Add(x, y, Hex(0x8fa3d6), 0.03f * Smoothstep(0.42f, 0.5f, f) * Smoothstep(1.0f, 0.92f, f));
        }
      }
      l.Glow(kW * 0.2f, kH * 0.2f, 220, Hex(0x6f86c9), 0.08f);
      break;
    }
    case 11: {  // aurora ribbons
      l.Gradient(Hex(0x0a1727), Hex(0x0e2133), Hex(0x122a3d));
      for (int x = 0; x < kW; ++x) {
        const float fx = static_cast<float>(x);
        const float c1 = kH * 0.3f + 30 * std::sin(fx * 0.018f + 0.5f) + 12 * std::sin(fx * 0.05f);
        const float c2 = kH * 0.42f + 26 * std::sin(fx * 0.014f + 2.4f) + 10 * std::sin(fx * 0.043f + 1.0f);
        for (int y = 0; y < kH; ++y) {
          const float fy = static_cast<float>(y);
          const float d1 = (fy - c1) / 34.0f, d2 = (fy - c2) / 26.0f;
          l.Add(x, y, Hex(0x3fe0a0), 0.16f / (1 + d1 * d1 * 4) * (fy < c1 ? 0.6f : 1.0f));
          l.Add(x, y, Hex(0x47a8ff), 0.12f / (1 + d2 * d2 * 4));
        }
      }
      for (int i = 0; i < 40; ++i)
        l.Disc(rng.Range(0, kW), rng.Range(0, kH * 0.6f), rng.Range(0.5f, 1.1f), Hex(0xffffff), rng.Range(0.1f, 0.35f), 0.7f);
      break;
    }
    case 12: {  // ripples
      l.Gradient(Hex(0x2c1839), Hex(0x391d48), Hex(0x44214f));
      const float cx = kW * 0.5f, cy = kH * 0.78f;
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const float dx = static_cast<float>(x) + 0.5f - cx, dy = (static_cast<float>(y) + 0.5f - cy) * 1.25f;
          const float r = std::sqrt(dx * dx + dy * dy);
          const float f = Fract(r / 26.0f);
          const float line = Smoothstep(0.44f, 0.5f, f) * Smoothstep(0.56f, 0.5f, f);
          l.Add(x, y, Hex(0xff9ee8), 0.05f * line * Smoothstep(420, 60, r));
        }
      }
      l.Glow(cx, cy, 160, Hex(0xe070c8), 0.12f);
      break;
    }
    case 13: {  // mountains
      l.Gradient(Hex(0x1b2f52), Hex(0x2a4670), Hex(0x3a5a80), 0.6f);
      l.Glow(kW * 0.3f, kH * 0.35f, 160, Hex(0xffd7a8), 0.10f);
      l.Wave(kH * 0.55f, 22, 0.021f, 1.0f, 9, 0.063f, 0.5f, Hex(0x35507a), 0.9f);
      l.Wave(kH * 0.66f, 26, 0.017f, 3.0f, 8, 0.052f, 2.0f, Hex(0x2a4166), 0.95f);
      l.Wave(kH * 0.78f, 18, 0.024f, 5.0f, 7, 0.071f, 1.0f, Hex(0x1f3252), 1.0f);
      l.Wave(kH * 0.9f, 8, 0.03f, 0.7f, 4, 0.08f, 1.7f, Hex(0x172640), 1.0f);
      break;
    }
    case 14: {  // soft rounded checker
      l.Gradient(Hex(0x27301f), Hex(0x2f3a26), Hex(0x38452e));
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const int cx = static_cast<int>(static_cast<float>(x) / 45.0f), cy = static_cast<int>(static_cast<float>(y) / 45.0f);
          if (((cx + cy) & 1) == 0) continue;
          const raster::V2 p{Mod(static_cast<float>(x) + 0.5f, 45.0f), Mod(static_cast<float>(y) + 0.5f, 45.0f)};
          const float d = raster::SdBox(p, {22.5f, 22.5f}, {18, 18}, 8);
          l.Add(x, y, Hex(0xd8f0b0), 0.035f * Clamp01(0.5f - d));
        }
      }
      l.Glow(kW * 0.5f, kH * 0.4f, 260, Hex(0xc8e68a), 0.07f, 1.4f);
      break;
    }
    case 15: {  // clouds
      l.Gradient(Hex(0x2a2548), Hex(0x332c57), Hex(0x3d3463));
      const Noise n1(16, 7), n2(16, 8), n3(16, 9);
      for (int y = 0; y < kH; ++y) {
        const float fy = static_cast<float>(y);
        for (int x = 0; x < kW; ++x) {
          const float fx = static_cast<float>(x);
          // Clouds drawn wider than tall.
          const float f = 0.55f * n1.At(fx / 90.0f, fy / 60.0f) + 0.3f * n2.At(fx / 40.0f + 3, fy / 28.0f) +
                          0.15f * n3.At(fx / 17.0f + 5, fy / 13.0f);
          l.Add(x, y, Hex(0xc4b8f0), 0.12f * Smoothstep(0.45f, 0.8f, f));
        }
      }
      break;
    }
    case 16: {  // sunburst
      l.Gradient(Hex(0x3a2264), Hex(0x30195a), Hex(0x25134a));
      const float cx = kW * 0.5f, cy = -kH * 0.05f;
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
          const float a = FastAtan2(dy, dx) * (18.0f / (2 * kPi));  // 18 rays around the circle
          const float s = 1 - 2 * std::abs(Fract(a) - 0.5f) * 2;
          const float r = std::sqrt(dx * dx + dy * dy);
          l.Add(x, y, Hex(0xc9a6ff), 0.045f * Smoothstep(0.2f, 0.8f, s) * Smoothstep(560, 80, r));
        }
      }
      l.Glow(cx, cy, 240, Hex(0xb48cff), 0.16f);
      break;
    }
    default: {  // confetti sky
      l.Gradient(Hex(0x15304c), Hex(0x183b5a), Hex(0x1c4566));
      const Rgba colors[5] = {Hex(0xffd166), Hex(0xef476f), Hex(0x06d6a0), Hex(0x8ab6ff), Hex(0xffffff)};
      for (int i = 0; i < 36; ++i) {
        const float x = rng.Range(0, kW), y = rng.Range(0, kH), r = rng.Range(2.5f, 5.5f);
        const Rgba c = colors[rng.Next() % 5];
        if (i % 3 == 0) l.Ring(x, y, r, 1.6f, c, 0.22f);
        else l.Disc(x, y, r * 0.7f, c, 0.2f, 0.8f);
      }
      l.Glow(kW * 0.5f, kH * 0.45f, 280, Hex(0x5fa8e6), 0.08f, 1.5f);
      break;
    }
  }
  l.Vignette(0.28f);
  return l.ToImage();
}

}  // namespace

ArtImage GenerateBackground(int backgroundType) {
  // An index outside 0 to 17 falls back to picture 0; without this it would reach the default case
  // in Make.
  if (backgroundType < 0 || backgroundType >= 18) backgroundType = 0;
  return Make(backgroundType);
}

}  // namespace content
