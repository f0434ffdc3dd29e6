#pragma once
// Drawing toolkit for the generated pictures: signed distance functions in pixel units, a
// float canvas with premultiplied alpha, and anti-aliased fills (coverage from the distance).
// Pixel centres sit at (x + 0.5, y + 0.5); y grows downwards.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "content/art_image.h"
#include "platform/math.h"

namespace content::raster {

inline constexpr float kPi = 3.14159265358979f;

using V2 = platform::Vec2;
inline float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float Cross(V2 a, V2 b) { return a.x * b.y - a.y * b.x; }
inline float Len(V2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline V2 Rotate(V2 p, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}
inline V2 Polar(float radius, float radians) { return {radius * std::cos(radians), radius * std::sin(radians)}; }

// Floor without a library call (the baseline x86-64 target has no rounding instruction).
inline float Floor(float v) {
  const auto i = static_cast<float>(static_cast<int>(v));
  return i > v ? i - 1 : i;
}
inline float Fract(float v) { return v - Floor(v); }
inline float Round(float v) { return Floor(v + 0.5f); }
inline float Mod(float v, float m) { return v - Floor(v / m) * m; }

// atan2 to about 0.005 rad, without a library call.
inline float FastAtan2(float y, float x) {
  const float ax = std::abs(x), ay = std::abs(y);
  const float mn = std::min(ax, ay), mx = std::max(ax, ay) + 1e-20f;
  const float a = mn / mx, s = a * a;
  float r = ((-0.0464964749f * s + 0.15931422f) * s - 0.327622764f) * s * a + a;
  if (ay > ax) r = 1.57079633f - r;
  if (x < 0) r = 3.14159265f - r;
  return y < 0 ? -r : r;
}

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Smoothstep(float e0, float e1, float v) {
  const float t = Clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Straight-alpha colour, channels 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};
constexpr Rgba Hex(uint32_t rgb, float a = 1) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, a};
}
inline Rgba Mix(Rgba p, Rgba q, float t) { return {Lerp(p.r, q.r, t), Lerp(p.g, q.g, t), Lerp(p.b, q.b, t), Lerp(p.a, q.a, t)}; }
inline Rgba Shade(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }  // k < 1 darkens
inline Rgba Tint(Rgba c, float k) { return Mix(c, {1, 1, 1, c.a}, k); }          // towards white
inline Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

// ---- signed distances (negative inside) ----------------------------------------------------

inline float SdCircle(V2 p, V2 c, float r) { return Len(p - c) - r; }

// Rectangle centred at c with half extents h and corner radius r.
inline float SdBox(V2 p, V2 c, V2 h, float r = 0) {
  const float qx = std::abs(p.x - c.x) - h.x + r, qy = std::abs(p.y - c.y) - h.y + r;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Capsule around the segment a-b.
inline float SdSegment(V2 p, V2 a, V2 b, float r) {
  const V2 pa = p - a, ba = b - a;
  const float h = Clamp01(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-9f));
  return Len(pa - ba * h) - r;
}

// Any simple polygon (convex or not).
float SdPolygon(V2 p, std::span<const V2> v);

// Ellipse (approximate distance, good enough for anti-aliasing when the axes are similar).
inline float SdEllipse(V2 p, V2 c, V2 radii) {
  const V2 q = {(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
  return (Len(q) - 1) * std::min(radii.x, radii.y);
}

// Arc of radius R, stroke half width w, from angle a0 to a1 (radians, a0 < a1), round ends.
float SdArc(V2 p, V2 c, float radius, float halfWidth, float a0, float a1);

inline float Union(float a, float b) { return std::min(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }
inline float Intersect(float a, float b) { return std::max(a, b); }
inline float SmoothUnion(float a, float b, float k) {
  const float h = Clamp01(0.5f + 0.5f * (b - a) / k);
  return Lerp(b, a, h) - k * h * (1 - h);
}

// Vertices of a regular polygon / star centred at c; angle of the first vertex in radians.
std::vector<V2> RegularPolygon(V2 c, float radius, int sides, float angle);
std::vector<V2> StarPolygon(V2 c, float outer, float inner, int points, float angle);

// ---- canvas ----------------------------------------------------------------------------

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open pixel range
};
inline Box BoxAround(V2 c, float rx, float ry, float pad = 2) {
  return {static_cast<int>(std::floor(c.x - rx - pad)), static_cast<int>(std::floor(c.y - ry - pad)),
          static_cast<int>(std::ceil(c.x + rx + pad)), static_cast<int>(std::ceil(c.y + ry + pad))};
}

class Canvas {
 public:
  Canvas(int w, int h) : width_(w), height_(h), px_(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0.0f) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  Box Full() const { return {0, 0, width_, height_}; }
  Box Clip(Box b) const { return {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, width_), std::min(b.y1, height_)}; }
  float* At(int x, int y) {
    return px_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  }
  const float* At(int x, int y) const {
    return px_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  }
  // Source-over of a straight colour with extra coverage.
  void Blend(int x, int y, Rgba c, float coverage) {
    const float a = c.a * coverage;
    if (a <= 0) return;
    float* d = At(x, y);
    const float k = 1 - a;
    d[0] = c.r * a + d[0] * k;
    d[1] = c.g * a + d[1] * k;
    d[2] = c.b * a + d[2] * k;
    d[3] = a + d[3] * k;
  }
  ArtImage ToImage() const;

 private:
  int width_, height_;
  std::vector<float> px_;
};

// Calls fn(x, y, p) for the pixels of `box` that may lie within `reach` px of the shape: the box
// is walked in 8 x 8 tiles and a tile whose centre is farther than reach + its half diagonal is
// skipped (the distance functions here never overstate the distance by much).
template <class Sdf, class Fn>
void ForEachNear(Canvas& canvas, Box box, const Sdf& sdf, float reach, const Fn& fn) {
  box = canvas.Clip(box);
  constexpr int kTile = 8;
  constexpr float kHalfDiagonal = 5.66f;
  for (int ty = box.y0; ty < box.y1; ty += kTile) {
    const int ty1 = std::min(ty + kTile, box.y1);
    for (int tx = box.x0; tx < box.x1; tx += kTile) {
      const int tx1 = std::min(tx + kTile, box.x1);
      const V2 centre{static_cast<float>(tx + tx1) * 0.5f, static_cast<float>(ty + ty1) * 0.5f};
      if (sdf(centre) > reach + kHalfDiagonal + 1.0f) continue;
      for (int y = ty; y < ty1; ++y) {
        for (int x = tx; x < tx1; ++x) fn(x, y, V2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
      }
    }
  }
}

// Fill where the distance is negative; paint(p, d) gives the straight colour at p.
template <class Sdf, class Paint>
void Fill(Canvas& canvas, Box box, const Sdf& sdf, const Paint& paint) {
  ForEachNear(canvas, box, sdf, 0.5f, [&](int x, int y, V2 p) {
    const float d = sdf(p);
    const float cov = Clamp01(0.5f - d);
    if (cov > 0) canvas.Blend(x, y, paint(p, d), cov);
  });
}

template <class Sdf>
void FillColor(Canvas& canvas, Box box, const Sdf& sdf, Rgba color) {
  Fill(canvas, box, sdf, [color](V2, float) { return color; });
}

// Vertical gradient from `top` at y0 to `bottom` at y1.
template <class Sdf>
void FillVertical(Canvas& canvas, Box box, const Sdf& sdf, Rgba top, Rgba bottom, float y0, float y1) {
  Fill(canvas, box, sdf, [=](V2 p, float) { return Mix(top, bottom, Clamp01((p.y - y0) / (y1 - y0))); });
}

// Soft-edged fill (shadows, glows): full inside, fading over `blur` pixels across the edge.
template <class Sdf>
void FillSoft(Canvas& canvas, Box box, const Sdf& sdf, Rgba color, float blur) {
  ForEachNear(canvas, box, sdf, blur, [&](int x, int y, V2 p) {
    const float cov = Smoothstep(blur, -blur, sdf(p));
    if (cov > 0) canvas.Blend(x, y, color, cov);
  });
}

// Area-averaged resize in premultiplied space (downscale) or bilinear (upscale).
ArtImage Resize(const ArtImage& src, int width, int height);

// Multiplies the RGB of a white/greyscale picture by a colour (what the renderer's tint does).
ArtImage Tinted(const ArtImage& src, Rgba color);

// Draws `top` over `base` at (x, y) (both straight alpha), in place.
void Composite(ArtImage& base, const ArtImage& top, int x, int y);

}  // namespace content::raster
