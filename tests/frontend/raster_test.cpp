// The compositor: blending, clipping, resampling, turned blits and triangles.
#include "platform/sdl/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace platform::sdl {
namespace {

struct Canvas {
  std::vector<uint32_t> px;
  Frame frame;
  Canvas(int w, int h, uint32_t fill) : px(static_cast<size_t>(w * h), fill) { frame = Frame{px.data(), w, h, w}; }
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y * frame.width + x)]; }
};

int Ch(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xff); }

void ExpectNear(uint32_t got, uint32_t want, int tolerance, const char* what) {
  for (int shift : {0, 8, 16}) {
    EXPECT_NEAR(Ch(got, shift), Ch(want, shift), tolerance) << what << " channel " << shift / 8;
  }
}

Sprite Solid(int w, int h, uint32_t premultiplied) {
  return MakeSprite(w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), premultiplied));
}

TEST(Raster, BlendsPremultipliedOverTheFrameWithTint) {
  struct Case {
    const char* name;
    uint32_t src;
    Tint tint;
    uint32_t want;  // over a 0xff404040 frame
  };
  const Case cases[] = {
      {"opaque", 0xffff0000u, Tint{}, 0xffff0000u},
      {"half alpha red", 0x80800000u, Tint{}, 0xffa02020u},
      {"clear", 0x00000000u, Tint{}, 0xff404040u},
      {"opaque at half tint alpha", 0xffff0000u, Tint::From(1, 1, 1, 0.5f), 0xffa02020u},
      {"white tinted green", 0xffffffffu, Tint::From(0, 1, 0, 1), 0xff00ff00u},
      {"invisible tint", 0xffffffffu, Tint::From(1, 1, 1, 0), 0xff404040u},
  };
  for (const Case& c : cases) {
    // Wide enough for the four-pixel path and the single-pixel tail.
    Canvas canvas(7, 1, 0xff404040u);
    const Sprite s = Solid(7, 1, c.src);
    Blit(canvas.frame, s, 0, 0, c.tint, canvas.frame.bounds());
    for (int x = 0; x < 7; ++x) ExpectNear(canvas.at(x, 0), c.want, 2, c.name);
  }
}

TEST(Raster, NeverWritesOutsideTheClipOrTheFrame) {
  Canvas canvas(10, 10, 0xff000000u);
  const Sprite s = Solid(6, 6, 0xffffffffu);
  // Half off the frame's top-left corner, clipped to columns 0..2.
  Blit(canvas.frame, s, -3, -3, Tint{}, IRect{0, 0, 2, 10});
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool inside = x < 2 && y < 3;
      EXPECT_EQ(canvas.at(x, y), inside ? 0xffffffffu : 0xff000000u) << x << "," << y;
    }
  }
  // Far outside: nothing.
  Blit(canvas.frame, s, 50, -40, Tint{}, canvas.frame.bounds());
  BlitTransformed(canvas.frame, s, IRect{0, 0, 6, 6}, Placement{100, 100, 12, 12, 45, 6, 6, false, false}, Tint{},
                  canvas.frame.bounds());
  EXPECT_EQ(canvas.at(9, 9), 0xff000000u);
}

TEST(Raster, ResamplingKeepsEdgesFromDarkening) {
  // A white disc-like sprite: opaque centre, clear border. Shrunk, its edge pixels stay white
  // (premultiplied filtering), only their alpha falls.
  std::vector<uint32_t> px(16 * 16, 0);
  for (int y = 4; y < 12; ++y) {
    for (int x = 4; x < 12; ++x) px[static_cast<size_t>(y * 16 + x)] = 0xffffffffu;
  }
  const Sprite s = MakeSprite(16, 16, std::move(px));
  const Sprite small = ResampleSprite(s, 6, 6);
  ASSERT_EQ(small.width, 6);
  ASSERT_EQ(small.height, 6);
  const Picture pic = ToPicture(small);
  bool sawEdge = false;
  for (size_t i = 0; i < pic.rgba.size(); i += 4) {
    const int a = pic.rgba[i + 3];
    if (a > 8 && a < 247) {
      sawEdge = true;
      EXPECT_GE(pic.rgba[i], 250) << "a dark fringe";
    }
  }
  EXPECT_TRUE(sawEdge);
  // A solid picture stays solid at any size.
  const Sprite big = ResampleSprite(Solid(3, 5, 0xff3366ccu), 17, 29);
  EXPECT_TRUE(big.opaque);
  for (uint32_t p : big.pixels) ExpectNear(p, 0xff3366ccu, 1, "solid");
}

TEST(Raster, TurnedBlitPlacesPixelsAndMatchesThePlainBlitUnturned) {
  // A 4 x 2 sprite: left half red, right half blue.
  std::vector<uint32_t> px(8);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) px[static_cast<size_t>(y * 4 + x)] = x < 2 ? 0xffff0000u : 0xff0000ffu;
  }
  const Sprite s = MakeSprite(4, 2, std::move(px));
  Canvas plain(8, 8, 0xff000000u), turned(8, 8, 0xff000000u);
  Blit(plain.frame, s, 2, 3, Tint{}, plain.frame.bounds());
  BlitTransformed(turned.frame, s, IRect{0, 0, 4, 2}, Placement{2, 3, 4, 2, 0, 0, 0, false, false}, Tint{},
                  turned.frame.bounds());
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) ExpectNear(turned.at(x, y), plain.at(x, y), 1, "unturned");
  }
  // A quarter turn clockwise about the centre: left (red) goes up, right (blue) goes down.
  Canvas quarter(8, 8, 0xff000000u);
  BlitTransformed(quarter.frame, s, IRect{0, 0, 4, 2}, Placement{2, 3, 4, 2, 90, 2, 1, false, false}, Tint{},
                  quarter.frame.bounds());
  EXPECT_EQ(Ch(quarter.at(4, 2), 16), 255);  // red above the centre
  EXPECT_EQ(Ch(quarter.at(4, 5), 0), 255);   // blue below
  // Mirrored: blue on the left.
  Canvas mirrored(8, 8, 0xff000000u);
  BlitTransformed(mirrored.frame, s, IRect{0, 0, 4, 2}, Placement{2, 3, 4, 2, 0, 0, 0, true, false}, Tint{},
                  mirrored.frame.bounds());
  EXPECT_EQ(Ch(mirrored.at(2, 3), 0), 255);
  EXPECT_EQ(Ch(mirrored.at(5, 3), 16), 255);
}

TEST(Raster, TrianglesFillTheirAreaWithVertexColour) {
  Canvas canvas(10, 10, 0xff000000u);
  const Vertex v[4] = {{2, 2, 0, 1, 0, 1, 0, 0}, {8, 2, 0, 1, 0, 1, 1, 0}, {8, 6, 0, 1, 0, 1, 1, 1}, {2, 6, 0, 1, 0, 1, 0, 1}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  DrawTriangles(canvas.frame, v, idx, 6, nullptr, IRect{0, 0, 10, 10});
  int green = 0;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 2 && x < 8 && y >= 2 && y < 6;
      if (Ch(canvas.at(x, y), 8) == 255) ++green;
      if (!inside) {
        EXPECT_EQ(canvas.at(x, y), 0xff000000u) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(green, 24);
}

// The plain per-pixel definition the row-span rasteriser must agree with: every pixel whose
// centre lies inside (edges included) blends the interpolated colour.
void ReferenceTriangle(Canvas& c, Vertex a, Vertex b, Vertex v, const IRect& clip, const Sprite* texture = nullptr) {
  auto edge = [](const Vertex& p, const Vertex& q, float x, float y) {
    return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
  };
  float area = edge(a, b, v.x, v.y);
  if (area < 0) {
    std::swap(b, v);
    area = -area;
  }
  if (area < 1e-6f) return;
  for (int y = clip.y; y < clip.y + clip.h; ++y) {
    for (int x = clip.x; x < clip.x + clip.w; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float w0 = edge(b, v, px, py) / area, w1 = edge(v, a, px, py) / area, w2 = edge(a, b, px, py) / area;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      const float ca = a.a * w0 + b.a * w1 + v.a * w2;
      if (ca <= 0.002f) continue;
      const Tint t =
          Tint::From(a.r * w0 + b.r * w1 + v.r * w2, a.g * w0 + b.g * w1 + v.g * w2, a.b * w0 + b.b * w1 + v.b * w2, ca);
      uint32_t texel = 0xffffffffu;
      if (texture != nullptr) {
        const float u = a.u * w0 + b.u * w1 + v.u * w2, tv = a.v * w0 + b.v * w1 + v.v * w2;
        const int sx = std::clamp(static_cast<int>(u * static_cast<float>(texture->width)), 0, texture->width - 1);
        const int sy = std::clamp(static_cast<int>(tv * static_cast<float>(texture->height)), 0, texture->height - 1);
        texel = texture->row(sy)[sx];
      }
      const Sprite one1 = Solid(1, 1, texel);
      Canvas one(1, 1, c.at(x, y));
      Blit(one.frame, one1, 0, 0, t, one.frame.bounds());
      c.px[static_cast<size_t>(y * c.frame.width + x)] = one.at(0, 0);
    }
  }
}

TEST(Raster, FastPathsMatchThePlainDefinitionOnRandomShapes) {
  std::mt19937 rng(17);
  auto uni = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  for (int round = 0; round < 60; ++round) {
    const IRect clip{static_cast<int>(uni(0, 10)), static_cast<int>(uni(0, 10)), static_cast<int>(uni(10, 40)),
                     static_cast<int>(uni(10, 40))};
    // Triangles: smooth colours, or one flat colour (drawn as runs), or smooth over a picture
    // (a soft stripe with clear and opaque texels, as ribbons use).
    const bool flat = round % 2 == 0;
    const bool textured = round % 4 == 1;
    std::vector<uint32_t> stripe(2 * 16);
    for (size_t i = 0; i < stripe.size(); ++i) {
      const uint32_t a = i / 2 < 3 ? 0u : i / 2 > 12 ? 255u : static_cast<uint32_t>(i * 8);
      stripe[i] = (a << 24) | (a << 16) | ((a / 2) << 8) | (a / 3);
    }
    const Sprite texture = MakeSprite(2, 16, stripe);
    Vertex v[3];
    for (Vertex& p : v) {
      p = {uni(-10, 50), uni(-10, 50), uni(0, 1), uni(0, 1), uni(0, 1), uni(0, 1), uni(0, 1), uni(0, 1)};
      if (flat) p = {p.x, p.y, 0.2f, 0.7f, 0.4f, 0.6f, 0, 0};
    }
    const int idx[3] = {0, 1, 2};
    Canvas fast(48, 48, 0xff102030u), reference(48, 48, 0xff102030u);
    DrawTriangles(fast.frame, v, idx, 3, textured ? &texture : nullptr, clip);
    ReferenceTriangle(reference, v[0], v[1], v[2], clip.Intersect(reference.frame.bounds()), textured ? &texture : nullptr);
    for (size_t i = 0; i < fast.px.size(); ++i) {
      ExpectNear(fast.px[i], reference.px[i], 1,
                 flat       ? "flat triangle"
                 : textured ? "smooth triangle over a picture"
                            : "smooth triangle");
    }
    // An opaque picture untinted is copied row by row, clipped.
    std::vector<uint32_t> px(20 * 12);
    for (uint32_t& p : px) p = 0xff000000u | (rng() & 0xffffffu);
    const Sprite opaque = MakeSprite(20, 12, px);
    ASSERT_TRUE(opaque.opaque);
    const int x = static_cast<int>(uni(-15, 40)), y = static_cast<int>(uni(-10, 40));
    Canvas copied(48, 48, 0xff102030u);
    Blit(copied.frame, opaque, x, y, Tint{}, clip);
    for (int yy = 0; yy < 48; ++yy) {
      for (int xx = 0; xx < 48; ++xx) {
        const bool in = !IRect{x, y, 20, 12}.Intersect(clip).Intersect(IRect{xx, yy, 1, 1}).empty();
        const uint32_t want = in ? opaque.pixels[static_cast<size_t>((yy - y) * 20 + (xx - x))] : 0xff102030u;
        ASSERT_EQ(copied.at(xx, yy), want) << xx << "," << yy;
      }
    }
  }
}

// Pour trails: ribbons of quads whose colour and alpha step along each row, over a soft
// stripe and without one. Rows four pixels at a time give exactly the pixels of rows drawn
// one by one, at widths around the group of four and at several offsets within it.
TEST(Raster, WideTriangleRowsMatchPixelByPixelRows) {
  std::vector<uint32_t> stripe(4 * 16);
  for (size_t i = 0; i < stripe.size(); ++i) {
    const uint32_t a = i / 4 < 2 ? 0u : i / 4 > 13 ? 255u : static_cast<uint32_t>(i * 4);
    stripe[i] = (a << 24) | ((a * 3 / 4) << 16) | ((a / 2) << 8) | (a / 5);
  }
  const Sprite texture = MakeSprite(4, 16, stripe);
  std::mt19937 rng(23);
  auto uni = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  for (bool textured : {true, false}) {
    for (float width : {1.5f, 3.0f, 4.0f, 5.5f, 8.0f, 11.0f, 29.0f}) {
      for (float offset : {0.0f, 0.25f, 1.0f, 2.5f, 3.0f}) {
        // A bent ribbon of four segments fading in (alpha below zero at one end, so some
        // pixels inside a row are skipped), across the clip's left edge.
        std::vector<Vertex> v;
        std::vector<int> idx;
        const float x0 = 3.0f + offset + uni(-0.3f, 0.3f);
        for (int k = 0; k <= 4; ++k) {
          const float y = 2.0f + 7.5f * static_cast<float>(k);
          const float bend = uni(-2.0f, 2.0f);
          const float a = -0.2f + 0.35f * static_cast<float>(k);
          const float r = uni(0, 1), g = uni(0, 1), b = uni(0, 1);
          v.push_back({x0 + bend, y, r, g, b, a, 0.0f, static_cast<float>(k) / 4});
          v.push_back({x0 + bend + width, y + uni(-1, 1), g, b, r, 1.2f - a, 1.0f, static_cast<float>(k) / 4});
          if (k > 0) {
            const int base = 2 * (k - 1);
            for (int i : {base, base + 1, base + 2, base + 1, base + 3, base + 2}) idx.push_back(i);
          }
        }
        const IRect clip{4, 0, 40, 40};
        Canvas wide(48, 40, 0), plain(48, 40, 0);
        for (uint32_t& p : wide.px) p = 0xff000000u | (rng() & 0xffffffu);
        plain.px = wide.px;
        const std::vector<uint32_t> before = wide.px;
        const Sprite* picture = textured ? &texture : nullptr;
        DrawTriangles(wide.frame, v.data(), idx.data(), static_cast<int>(idx.size()), picture, clip);
        SetWideTriangleRows(false);
        DrawTriangles(plain.frame, v.data(), idx.data(), static_cast<int>(idx.size()), picture, clip);
        SetWideTriangleRows(true);
        EXPECT_NE(plain.px, before) << "width " << width;
        EXPECT_EQ(wide.px, plain.px) << (textured ? "textured" : "shaded") << " width " << width << " offset " << offset;
      }
    }
  }
}

// The blend of one premultiplied pixel, tinted, written out channel by channel.
uint32_t PlainOver(uint32_t d, uint32_t s, Tint t) {
  const uint32_t sa = ((s >> 24) * t.a) >> 8;
  uint32_t out = 0;
  const uint16_t tints[4] = {t.b, t.g, t.r, t.a};
  for (int c = 0; c < 4; ++c) {
    const uint32_t sc = (((s >> (8 * c)) & 0xff) * tints[c]) >> 8;
    const uint32_t dc = (d >> (8 * c)) & 0xff;
    out |= std::min(255u, sc + ((dc * (256 - sa)) >> 8)) << (8 * c);
  }
  return out;
}

// Wide runs (eight and four pixels at a time, then one by one) and a tinted copy drawn
// untinted give exactly the plain per-pixel blend, for opaque, soft and gappy sprites; so do
// fills.
TEST(Raster, WideBlendsAndTintedCopiesMatchThePlainBlend) {
  std::mt19937 rng(5);
  const Tint tints[] = {Tint{}, Tint::From(0.9f, 0.3f, 0.1f, 1), Tint::From(1, 1, 1, 0.5f), Tint::From(0.2f, 0.8f, 1, 0.35f)};
  for (int kind = 0; kind < 3; ++kind) {
    for (int w : {1, 3, 7, 8, 13, 37}) {
      const int h = 5;
      std::vector<uint32_t> px(static_cast<size_t>(w * h));
      for (uint32_t& p : px) {
        uint32_t a = kind == 0 ? 255u : rng() & 0xffu;
        if (kind == 2 && rng() % 3 == 0) a = 0;  // clear gaps
        if (kind == 1 && rng() % 4 == 0) a = 255;
        p = a == 0 ? 0 : (a << 24) | ((rng() % (a + 1)) << 16) | ((rng() % (a + 1)) << 8) | (rng() % (a + 1));
      }
      const Sprite sprite = MakeSprite(w, h, px);
      for (const Tint& tint : tints) {
        Canvas background(w + 4, h + 2, 0);
        for (uint32_t& p : background.px) p = 0xff000000u | (rng() & 0xffffffu);
        Canvas plain = background, blended = background, copied = background;
        plain.frame.pixels = plain.px.data();
        blended.frame.pixels = blended.px.data();
        copied.frame.pixels = copied.px.data();
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) {
            uint32_t& d = plain.px[static_cast<size_t>((y + 1) * (w + 4) + x + 2)];
            d = PlainOver(d, px[static_cast<size_t>(y * w + x)], tint);
          }
        }
        Blit(blended.frame, sprite, 2, 1, tint, blended.frame.bounds());
        Blit(copied.frame, TintSprite(sprite, tint), 2, 1, Tint{}, copied.frame.bounds());
        EXPECT_EQ(blended.px, plain.px) << "kind " << kind << " width " << w << " tint alpha " << tint.a;
        EXPECT_EQ(copied.px, plain.px) << "tinted copy, kind " << kind << " width " << w << " tint alpha " << tint.a;
      }
    }
  }
  // Fills, opaque and translucent, at the same widths.
  for (int w : {1, 3, 7, 8, 13, 37}) {
    for (const Rgba8 colour : {Rgba8{10, 200, 30, 255}, Rgba8{90, 0, 40, 128}, Rgba8{3, 2, 1, 7}}) {
      Canvas filled(w + 4, 3, 0);
      for (uint32_t& p : filled.px) p = 0xff000000u | (rng() & 0xffffffu);
      Canvas plain = filled;
      plain.frame.pixels = plain.px.data();
      const uint32_t c = (uint32_t{colour.a} << 24) | (uint32_t{colour.r} << 16) | (uint32_t{colour.g} << 8) | colour.b;
      for (int x = 2; x < w + 2; ++x)
        plain.px[static_cast<size_t>(w + 4 + x)] = PlainOver(plain.px[static_cast<size_t>(w + 4 + x)], c, Tint{});
      FillRect(filled.frame, IRect{2, 1, w, 1}, colour, filled.frame.bounds());
      EXPECT_EQ(filled.px, plain.px) << "fill width " << w << " alpha " << int{colour.a};
    }
  }
}

TEST(Raster, FillRectBlendsTranslucentColours) {
  Canvas canvas(6, 2, 0xff000000u);
  FillRect(canvas.frame, IRect{1, 0, 4, 2}, Rgba8{0, 0, 128, 128}, canvas.frame.bounds());
  EXPECT_EQ(canvas.at(0, 0), 0xff000000u);
  ExpectNear(canvas.at(1, 0), 0xff000080u, 1, "half blue");
  EXPECT_EQ(canvas.at(5, 1), 0xff000000u);
}

}  // namespace
}  // namespace platform::sdl
