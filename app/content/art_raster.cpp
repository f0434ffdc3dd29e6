#include "content/art_raster.h"

namespace content::raster {

float SdPolygon(V2 p, std::span<const V2> v) {
  const size_t n = v.size();
  float d = Dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    const V2 e = v[j] - v[i];
    const V2 w = p - v[i];
    const V2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
    d = std::min(d, Dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = (p.y < v[j].y), c3 = (e.x * w.y > e.y * w.x);
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float SdArc(V2 p, V2 c, float radius, float halfWidth, float a0, float a1) {
  const V2 q = p - c;
  float a = std::atan2(q.y, q.x);
  // Bring the angle into [a0, a0 + 2 pi).
  while (a < a0) a += 2 * kPi;
  while (a >= a0 + 2 * kPi) a -= 2 * kPi;
  // Within the sweep the nearest point lies on the circle, otherwise at one of the two ends. a1
  // may pass 2 pi: with a0 = pi and a1 = 2.3 pi, a point at 0.1 pi is lifted to 2.1 pi and counts
  // as inside.
  if (a <= a1) return std::abs(Len(q) - radius) - halfWidth;
  const float d0 = Len(q - Polar(radius, a0)), d1 = Len(q - Polar(radius, a1));
  return std::min(d0, d1) - halfWidth;
}

std::vector<V2> RegularPolygon(V2 c, float radius, int sides, float angle) {
  std::vector<V2> v;
  v.reserve(static_cast<size_t>(sides));
  for (int i = 0; i < sides; ++i)
    v.push_back(c + Polar(radius, angle + 2 * kPi * static_cast<float>(i) / static_cast<float>(sides)));
  return v;
}

std::vector<V2> StarPolygon(V2 c, float outer, float inner, int points, float angle) {
  std::vector<V2> v;
  v.reserve(static_cast<size_t>(points) * 2);
  for (int i = 0; i < points * 2; ++i) {
    // Even indices are tips, odd ones notches, half a tip spacing apart: 5 points give 10 vertices
    // at 36 degree steps.
    const float r = (i % 2 == 0) ? outer : inner;
    v.push_back(c + Polar(r, angle + kPi * static_cast<float>(i) / static_cast<float>(points)));
  }
  return v;
}

ArtImage Canvas::ToImage() const {
  ArtImage img(width_, height_);
  const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  for (size_t i = 0; i < n; ++i) {
    const float* s = px_.data() + i * 4;
    uint8_t* d = img.rgba.data() + i * 4;
    const float a = Clamp01(s[3]);
    if (a <= 0.0f) {
      d[0] = d[1] = d[2] = d[3] = 0;
      continue;
    }
    // Undo the premultiplication: white at half alpha is stored as 0.5 and comes out as 255 with
    // alpha 128.
    const float inv = 1.0f / a;
    d[0] = static_cast<uint8_t>(Clamp01(s[0] * inv) * 255.0f + 0.5f);
    d[1] = static_cast<uint8_t>(Clamp01(s[1] * inv) * 255.0f + 0.5f);
    d[2] = static_cast<uint8_t>(Clamp01(s[2] * inv) * 255.0f + 0.5f);
    d[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
  }
  return img;
}

ArtImage Resize(const ArtImage& src, int width, int height) {
  ArtImage dst(width, height);
  if (src.Empty() || width <= 0 || height <= 0) return dst;
  const float sx = static_cast<float>(src.width) / static_cast<float>(width);
  const float sy = static_cast<float>(src.height) / static_cast<float>(height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float acc[4] = {0, 0, 0, 0};
      float weight = 0;
      if (sx >= 1 && sy >= 1) {
        // Box average over the source footprint (whole pixels, good for integer-ish ratios).
        const int x0 = static_cast<int>(static_cast<float>(x) * sx),
                  x1 = std::max(x0 + 1, static_cast<int>(static_cast<float>(x + 1) * sx));
        const int y0 = static_cast<int>(static_cast<float>(y) * sy),
                  y1 = std::max(y0 + 1, static_cast<int>(static_cast<float>(y + 1) * sy));
        for (int v = y0; v < std::min(y1, src.height); ++v) {
          for (int u = x0; u < std::min(x1, src.width); ++u) {
            const uint8_t* p = src.Pixel(u, v);
            const float a = static_cast<float>(p[3]) / 255.0f;
            acc[0] += static_cast<float>(p[0]) * a;
            acc[1] += static_cast<float>(p[1]) * a;
            acc[2] += static_cast<float>(p[2]) * a;
            acc[3] += a;
            weight += 1;
          }
        }
      } else {
        const float fx = std::clamp((static_cast<float>(x) + 0.5f) * sx - 0.5f, 0.0f, static_cast<float>(src.width - 1));
        const float fy = std::clamp((static_cast<float>(y) + 0.5f) * sy - 0.5f, 0.0f, static_cast<float>(src.height - 1));
        const int u0 = static_cast<int>(fx), v0 = static_cast<int>(fy);
        const int u1 = std::min(u0 + 1, src.width - 1), v1 = std::min(v0 + 1, src.height - 1);
        const float tx = fx - static_cast<float>(u0), ty = fy - static_cast<float>(v0);
        const int us[2] = {u0, u1}, vs[2] = {v0, v1};
        const float wx[2] = {1 - tx, tx}, wy[2] = {1 - ty, ty};
        for (int j = 0; j < 2; ++j) {
          for (int i = 0; i < 2; ++i) {
            const uint8_t* p = src.Pixel(us[i], vs[j]);
            const float w = wx[i] * wy[j];
            const float a = static_cast<float>(p[3]) / 255.0f * w;
            acc[0] += static_cast<float>(p[0]) * a;
            acc[1] += static_cast<float>(p[1]) * a;
            acc[2] += static_cast<float>(p[2]) * a;
            acc[3] += a;
            weight += w;
          }
        }
      }
      uint8_t* d = dst.Pixel(x, y);
      if (acc[3] <= 0 || weight <= 0) continue;
      d[0] = static_cast<uint8_t>(std::min(255.0f, acc[0] / acc[3] + 0.5f));
      d[1] = static_cast<uint8_t>(std::min(255.0f, acc[1] / acc[3] + 0.5f));
      d[2] = static_cast<uint8_t>(std::min(255.0f, acc[2] / acc[3] + 0.5f));
      d[3] = static_cast<uint8_t>(std::min(255.0f, acc[3] / weight * 255.0f + 0.5f));
    }
  }
  return dst;
}

ArtImage Tinted(const ArtImage& src, Rgba color) {
  ArtImage out = src;
  const size_t n = out.rgba.size() / 4;
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = out.rgba.data() + i * 4;
    // There is no clamp here, so the colour's channels must stay within 0..1 for the result to fit
    // a byte.
    p[0] = static_cast<uint8_t>(static_cast<float>(p[0]) * color.r + 0.5f);
    p[1] = static_cast<uint8_t>(static_cast<float>(p[1]) * color.g + 0.5f);
    p[2] = static_cast<uint8_t>(static_cast<float>(p[2]) * color.b + 0.5f);
    p[3] = static_cast<uint8_t>(static_cast<float>(p[3]) * color.a + 0.5f);
  }
  return out;
}

void Composite(ArtImage& base, const ArtImage& top, int ox, int oy) {
  for (int y = 0; y < top.height; ++y) {
    const int by = y + oy;
    if (by < 0 || by >= base.height) continue;
    for (int x = 0; x < top.width; ++x) {
      const int bx = x + ox;
      if (bx < 0 || bx >= base.width) continue;
      const uint8_t* s = top.Pixel(x, y);
      uint8_t* d = base.Pixel(bx, by);
      const float sa = static_cast<float>(s[3]) / 255.0f;
      // Besides saving work, this keeps oa above zero for the division below.
      if (sa <= 0) continue;
      const float da = static_cast<float>(d[3]) / 255.0f;
      const float oa = sa + da * (1 - sa);
      for (int c = 0; c < 3; ++c) {
        const float v = (static_cast<float>(s[c]) * sa + static_cast<float>(d[c]) * da * (1 - sa)) / oa;
        d[c] = static_cast<uint8_t>(std::min(255.0f, v + 0.5f));
      }
      d[3] = static_cast<uint8_t>(std::min(255.0f, oa * 255.0f + 0.5f));
    }
  }
}

}  // namespace content::raster
