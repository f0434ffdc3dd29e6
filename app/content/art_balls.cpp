// Ball skins: nine shapes in four styles. SHAPE is the shaded body in greyscale (the renderer
// multiplies it by the palette colour); DETAIL is the style's pattern and the gloss, untinted.
#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <vector>

#include "content/art.h"
#include "content/art_raster.h"

namespace content {
namespace {

using namespace raster;

constexpr int kSize = paths::kSkinSize;
constexpr float kMid = kSize * 0.5f;

enum class Kind { Circle, Box, Polygon };

struct ShapeDef {
  Kind kind = Kind::Circle;
  V2 centre{kMid, kMid};
  float radius = 0;    // circle radius / box half size
  float round = 0;     // corner rounding added outside the core
  float halfBand = 0;  // > 0: hollow, a band of this half width around the outline
  float bevel = 0;     // width of the rounded shoulder of a solid shape
  std::vector<V2> polygon;

  float Distance(V2 p) const {
    float d = 0;
    switch (kind) {
      case Kind::Circle: d = Len(p - centre) - radius; break;
      case Kind::Box: d = SdBox(p, centre, {radius, radius}, round); break;
      case Kind::Polygon: d = SdPolygon(p, polygon) - round; break;
    }
    return halfBand > 0 ? std::abs(d) - halfBand : d;
  }
  float Shoulder() const { return halfBand > 0 ? halfBand : bevel; }
};

std::array<ShapeDef, kShapeCount> MakeShapes() {
  std::array<ShapeDef, kShapeCount> s{};
  const float up = -kPi / 2;
  // 0 circle
  s[0].kind = Kind::Circle, s[0].radius = 55, s[0].bevel = 55;
  // 1 rounded square
  s[1].kind = Kind::Box, s[1].radius = 48, s[1].round = 18, s[1].bevel = 26;
  // 2 donut: outer 56, hole 20
  s[2].kind = Kind::Circle, s[2].radius = 38, s[2].halfBand = 18;
  // 3 hollow hexagon
  s[3].kind = Kind::Polygon, s[3].polygon = RegularPolygon({kMid, kMid}, 44, 6, up), s[3].halfBand = 13;
  // 4 hollow square
  s[4].kind = Kind::Box, s[4].radius = 36, s[4].round = 8, s[4].halfBand = 13;
  // 5 hollow triangle, lowered so that its bounds are centred
  s[5].kind = Kind::Polygon, s[5].centre = {kMid, kMid + 11.5f};
  s[5].polygon = RegularPolygon(s[5].centre, 46, 3, up), s[5].halfBand = 11.5f;
  // 6 hexagon
  s[6].kind = Kind::Polygon, s[6].polygon = RegularPolygon({kMid, kMid}, 50, 6, up), s[6].round = 8, s[6].bevel = 26;
  // 7 star
  s[7].kind = Kind::Polygon, s[7].centre = {kMid, kMid + 5};
  s[7].polygon = StarPolygon(s[7].centre, 56, 27, 5, up), s[7].round = 5, s[7].bevel = 15;
  // 8 triangle
  s[8].kind = Kind::Polygon, s[8].centre = {kMid, kMid + 13.5f};
  s[8].polygon = RegularPolygon(s[8].centre, 54, 3, up), s[8].round = 9, s[8].bevel = 19;
  return s;
}

const std::array<ShapeDef, kShapeCount>& Shapes() {
  static const std::array<ShapeDef, kShapeCount> shapes = MakeShapes();
  return shapes;
}

// Per-pixel surface of one shape: coverage, shoulder position and normal.
struct Surface {
  std::vector<float> d, t, nx, ny, nz;
};

Surface MakeSurface(const ShapeDef& shape) {
  const size_t n = static_cast<size_t>(kSize) * kSize;
  Surface s;
  s.d.assign(n, 1e3f);
  s.t.assign(n, 0);
  s.nx.assign(n, 0);
  s.ny.assign(n, 0);
  s.nz.assign(n, 1);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      s.d[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)] =
          shape.Distance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
    }
  }
  // Normals from the distance grid's central differences.
  const float shoulder = shape.Shoulder();
  auto at = [&s](int x, int y) {
    x = std::clamp(x, 0, kSize - 1);
    y = std::clamp(y, 0, kSize - 1);
    return s.d[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)];
  };
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const size_t i = static_cast<size_t>(y) * kSize + static_cast<size_t>(x);
      const float d = s.d[i];
      if (d > 1.0f) continue;
      const float gx = at(x + 1, y) - at(x - 1, y);
      const float gy = at(x, y + 1) - at(x, y - 1);
      const float gl = std::max(std::sqrt(gx * gx + gy * gy), 1e-6f);
      const float t = Clamp01(-d / shoulder);
      // Circular shoulder profile: height sqrt(1 - (1 - t)^2), slope grows towards the edge.
      const float u = 1 - t;
      const float slope = std::min(4.0f, u / std::sqrt(std::max(1e-4f, 1 - u * u)));
      const float nx = slope * gx / gl, ny = slope * gy / gl;
      const float inv = 1.0f / std::sqrt(nx * nx + ny * ny + 1);
      s.t[i] = t;
      s.nx[i] = nx * inv;
      s.ny[i] = ny * inv;
      s.nz[i] = inv;
    }
  }
  return s;
}

// Each shape's surface is made on first use (thread-safe), so one skin costs one surface.
const Surface& SurfaceOf(int shape) {
  static std::array<Surface, kShapeCount> surfaces;
  static std::array<std::once_flag, kShapeCount> made;
  const auto i = static_cast<size_t>(shape);
  std::call_once(made[i], [i] { surfaces[i] = MakeSurface(Shapes()[i]); });
  return surfaces[i];
}

struct Light {
  float x, y, z;
};
Light Unit(float x, float y, float z) {
  const float l = std::sqrt(x * x + y * y + z * z);
  return {x / l, y / l, z / l};
}
const Light kKey = Unit(-0.45f, -0.65f, 1.0f);
const Light kHalf = Unit(kKey.x, kKey.y, kKey.z + 1);  // halfway between the key light and the viewer

ArtImage ShapeBody(int shapeIndex) {
  const Surface& s = SurfaceOf(shapeIndex);
  ArtImage img(kSize, kSize);
  const float reach = 56.0f;
  const V2 hl = V2{kMid, kMid} + V2{-0.32f * reach, -0.38f * reach};
  const float sigma2 = 2 * (0.38f * reach) * (0.38f * reach);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const size_t i = static_cast<size_t>(y) * kSize + static_cast<size_t>(x);
      const float cov = Clamp01(0.5f - s.d[i]);
      if (cov <= 0) continue;
      const float t = s.t[i];
      const float lambert = s.nx[i] * kKey.x + s.ny[i] * kKey.y + s.nz[i] * kKey.z;
      float v = 0.60f + 0.40f * lambert;
      v *= 0.74f + 0.26f * Smoothstep(0.0f, 0.4f, t);
      const float bounce = std::max(0.0f, s.nx[i] * 0.2f + s.ny[i] * 0.92f + s.nz[i] * 0.3f);
      v += 0.12f * bounce * (1 - t);
      const V2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const V2 q = p - hl;
      v += 0.10f * std::exp(-Dot(q, q) / sigma2);
      const auto g = static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
      uint8_t* px = img.Pixel(x, y);
      px[0] = px[1] = px[2] = g;
      px[3] = static_cast<uint8_t>(cov * 255.0f + 0.5f);
    }
  }
  return img;
}

float PatternLines(V2 p) {
  const float u = (p.x - p.y) * 0.70710678f;
  const float period = 19.0f;
  const float f = Fract(u / period);
  return std::abs(f - 0.5f) * period - 4.2f;
}

float PatternSpiral(V2 p, V2 centre) {
  const V2 q = p - centre;
  const float r = Len(q);
  const float spacing = 17.0f;
  const float a = spacing / (2 * kPi);
  const float theta = FastAtan2(q.y, q.x);
  const float k = Round((r - a * theta) / spacing);
  return std::abs(r - a * theta - k * spacing) - 3.8f * Smoothstep(0.0f, 8.0f, r) - 0.2f;
}

float PatternDots(V2 p) {
  const float dx = 20.0f, dy = 17.32f;
  const float row = Round(p.y / dy);
  const float shift = (static_cast<int>(row) & 1) ? dx * 0.5f : 0.0f;
  const float cx = Round((p.x - shift) / dx) * dx + shift;
  const float cy = row * dy;
  return Len(p - V2{cx, cy}) - 5.5f;
}

float Pattern(int style, V2 p, V2 centre) {
  switch (style) {
    case 1: return PatternLines(p);
    case 2: return PatternSpiral(p, centre);
    case 3: return PatternDots(p);
    default: return 1e3f;
  }
}

// Coverage of a style's pattern over the picture; the spiral winds around the shape's centre.
std::vector<float> PatternField(int style, V2 centre) {
  std::vector<float> f(static_cast<size_t>(kSize) * kSize, 0.0f);
  if (style == 0) return f;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      f[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)] =
          Clamp01(0.5f - Pattern(style, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, centre));
    }
  }
  return f;
}

// Straight-alpha accumulation of a few layers in registers.
struct Pixel {
  float r = 0, g = 0, b = 0, a = 0;  // premultiplied
  void Over(float cr, float cg, float cb, float ca) {
    const float k = 1 - ca;
    r = cr * ca + r * k;
    g = cg * ca + g * k;
    b = cb * ca + b * k;
    a = ca + a * k;
  }
  void Store(uint8_t* out) const {
    if (a <= 0) return;  // the picture starts transparent
    const float inv = 1.0f / a;
    out[0] = static_cast<uint8_t>(Clamp01(r * inv) * 255.0f + 0.5f);
    out[1] = static_cast<uint8_t>(Clamp01(g * inv) * 255.0f + 0.5f);
    out[2] = static_cast<uint8_t>(Clamp01(b * inv) * 255.0f + 0.5f);
    out[3] = static_cast<uint8_t>(Clamp01(a) * 255.0f + 0.5f);
  }
};

// The detail layers at pixel i: pattern shadow, pattern, gloss.
Pixel DetailAt(const Surface& s, const std::vector<float>& pattern, int style, int x, int y) {
  Pixel px;
  const size_t i = static_cast<size_t>(y) * kSize + static_cast<size_t>(x);
  const float cov = Clamp01(0.5f - s.d[i]);
  if (cov <= 0) return px;
  if (style != 0) {
    // The pattern's shadow is the pattern moved by (1, 2) px.
    const float under = (x >= 1 && y >= 2) ? pattern[i - 2 * kSize - 1] : 0.0f;
    const float over = pattern[i];
    if (under > 0 || over > 0) {
      const float clip = Clamp01(0.5f - (s.d[i] + 3.5f));
      const float fade = (0.55f + 0.45f * Smoothstep(0.05f, 0.5f, s.t[i])) * clip;
      if (under > 0) px.Over(0.05f, 0.03f, 0.12f, 0.26f * under * fade);
      if (over > 0) px.Over(1, 1, 1, 0.24f * over * fade);
    }
  }
  // Gloss: a specular spot on the shoulder facing the light.
  const float nh = s.nx[i] * kHalf.x + s.ny[i] * kHalf.y + s.nz[i] * kHalf.z;
  if (nh > 0.7f) {
    const float n2 = nh * nh, n4 = n2 * n2, n8 = n4 * n4, n32 = n8 * n8 * n8 * n8;
    px.Over(1, 1, 1, 0.9f * n32 * n8 * cov);  // nh^40
  }
  return px;
}

ArtImage ShapeDetail(int shapeIndex, int style, const std::vector<float>& pattern) {
  const Surface& s = SurfaceOf(shapeIndex);
  ArtImage img(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) DetailAt(s, pattern, style, x, y).Store(img.Pixel(x, y));
  }
  return img;
}

// Store thumbnail colours, palette indices picked so neighbours in the store differ.
constexpr std::array<int, kShapeCount> kThumbColors = {3, 7, 2, 1, 5, 4, 0, 6, 8};

// The tinted body with its detail over a soft shadow.
ArtImage Thumbnail(ShapeType type, const ArtImage& body, const ArtImage& detail) {
  const int shape = ShapeIndex(type), style = StyleIndex(type);
  const platform::Color c =
      GamePalette()[static_cast<size_t>(kThumbColors[static_cast<size_t>((shape + 2 * style) % kShapeCount)])];
  const Surface& s = SurfaceOf(shape);
  ArtImage out(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      Pixel px;
      if (y >= 4) {
        const float d = s.d[static_cast<size_t>(y - 4) * kSize + static_cast<size_t>(x)];
        px.Over(0.02f, 0.0f, 0.08f, 0.35f * Smoothstep(4.0f, -4.0f, d));
      }
      const uint8_t* b = body.Pixel(x, y);
      if (b[3] > 0) {
        constexpr float k = 1.0f / 255.0f;
        const float v = static_cast<float>(b[0]) * k;
        px.Over(v * c.r, v * c.g, v * c.b, static_cast<float>(b[3]) * k);
        const uint8_t* d = detail.Pixel(x, y);
        if (d[3] > 0)
          px.Over(static_cast<float>(d[0]) * k, static_cast<float>(d[1]) * k, static_cast<float>(d[2]) * k,
                  static_cast<float>(d[3]) * k);
      }
      px.Store(out.Pixel(x, y));
    }
  }
  return out;
}

}  // namespace

ArtImage SkinShapeImage(ShapeType type) { return ShapeBody(ShapeIndex(type)); }
ArtImage SkinDetailImage(ShapeType type) {
  const int shape = ShapeIndex(type), style = StyleIndex(type);
  return ShapeDetail(shape, style, PatternField(style, Shapes()[static_cast<size_t>(shape)].centre));
}

ArtImage SkinThumbnailImage(ShapeType type) { return Thumbnail(type, ShapeBody(ShapeIndex(type)), SkinDetailImage(type)); }

void AddSkins(ArtMap& out) {
  std::array<ArtImage, kShapeCount> bodies;
  for (int i = 0; i < kShapeCount; ++i) bodies[static_cast<size_t>(i)] = ShapeBody(i);
  // Pattern fields are shared: lines and dots by every shape, the spiral by shapes with one centre.
  std::vector<std::pair<float, std::vector<float>>> spirals;
  spirals.reserve(kShapeCount);  // references into it stay valid
  const std::vector<float> none = PatternField(0, {}), lines = PatternField(1, {}), dots = PatternField(3, {});
  auto field = [&](int style, V2 centre) -> const std::vector<float>& {
    if (style == 0) return none;
    if (style == 1) return lines;
    if (style == 3) return dots;
    for (const auto& [cy, f] : spirals) {
      if (cy == centre.y) return f;
    }
    spirals.emplace_back(centre.y, PatternField(2, centre));
    return spirals.back().second;
  };
  for (int v = 0; v < kShapeTypeCount; ++v) {
    const auto type = static_cast<ShapeType>(v);
    const int shape = ShapeIndex(type), style = StyleIndex(type);
    const std::vector<float>& pattern = field(style, Shapes()[static_cast<size_t>(shape)].centre);
    const ArtImage& body = bodies[static_cast<size_t>(shape)];
    ArtImage detail = ShapeDetail(shape, style, pattern);
    out[paths::BallThumbnail(type)] = Thumbnail(type, body, detail);
    out[paths::SkinShape(type)] = body;
    out[paths::SkinDetail(type)] = std::move(detail);
  }
}

}  // namespace content
