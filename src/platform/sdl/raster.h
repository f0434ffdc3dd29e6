#pragma once
// A small CPU compositor for the front end: premultiplied 32-bit pixels (0xAARRGGBB), drawn
// over an opaque frame. Blits at whole pixels use SSE2 four pixels at a time and skip fully
// transparent runs; turned or stretched blits sample bilinearly; triangles with per-vertex
// colour (and an optional picture) serve ribbons, confetti and radial fills.
//
// Every operation takes a clip rectangle and never writes outside it or the target.
// No SDL here: the window code hands over the frame's memory.
#include <cstdint>
#include <vector>

#include "platform/resources.h"

namespace platform::sdl {

struct IRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  IRect Intersect(const IRect& o) const;
};

// Premultiplied colour, each channel 0..255 (a tint or a fill).
struct Rgba8 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
};

// A tint from a straight-alpha colour, premultiplied (what the blits multiply with).
struct Tint {
  uint16_t r = 256, g = 256, b = 256, a = 256;  // 256 = unchanged
  static Tint From(float r, float g, float b, float a);
  bool identity() const { return r == 256 && g == 256 && b == 256 && a == 256; }
  bool invisible() const { return a == 0; }
};

struct Frame {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels per row
  IRect bounds() const { return {0, 0, width, height}; }
  uint32_t* row(int y) const { return pixels + static_cast<ptrdiff_t>(y) * stride; }
};

struct Sprite {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // premultiplied 0xAARRGGBB, rows top to bottom
  bool opaque = false;           // every pixel has alpha 255
  // Rows' first and last non-transparent column (an empty row has first > last).
  std::vector<int16_t> rowFirst, rowLast;
  // Unique per picture made (copies share it): tells two pictures apart across frames.
  uint64_t serial = 0;

  const uint32_t* row(int y) const { return pixels.data() + static_cast<ptrdiff_t>(y) * width; }
  size_t bytes() const { return pixels.size() * 4 + (rowFirst.size() + rowLast.size()) * 2; }
};

// From a straight-alpha RGBA8 picture.
Sprite MakeSprite(const Picture& picture);
// From premultiplied pixels (computes the row spans and the opaque flag).
Sprite MakeSprite(int width, int height, std::vector<uint32_t> premultiplied);
// Resampled to w x h (a triangle filter as wide as the scale asks for), premultiplied.
Sprite ResampleSprite(const Sprite& source, int w, int h);
// A sub-rectangle resampled to w x h.
Sprite ResampleSprite(const Sprite& source, const IRect& part, int w, int h);

// The sprite with the tint multiplied in: blitting it untinted gives the same pixels as
// blitting the sprite tinted.
Sprite TintSprite(const Sprite& source, Tint tint);

// Back to a straight-alpha RGBA8 picture (tests, screenshots of sprites).
Picture ToPicture(const Sprite& sprite);
// The frame as an opaque RGBA8 picture.
Picture ToPicture(const Frame& frame);

// Fills a rectangle with a premultiplied colour over what is there (opaque: replaces).
void FillRect(const Frame& f, const IRect& rect, Rgba8 premultiplied, const IRect& clip);

// Copies the sprite with its top-left corner at (x, y), tinted.
void Blit(const Frame& f, const Sprite& s, int x, int y, Tint tint, const IRect& clip);
// A part of the sprite at (x, y) at its own size.
void BlitPart(const Frame& f, const Sprite& s, const IRect& part, int x, int y, Tint tint, const IRect& clip);

// Draws `part` of the sprite into the destination rectangle (dx, dy, dw, dh) (pixels, may be
// fractional), turned by `degrees` clockwise on screen about the point (px, py) of the
// rectangle (relative to its top-left corner), optionally mirrored; bilinear.
struct Placement {
  float x = 0, y = 0, w = 0, h = 0;
  float degrees = 0;
  float pivotX = 0, pivotY = 0;
  bool flipX = false, flipY = false;
};
void BlitTransformed(const Frame& f, const Sprite& s, const IRect& part, const Placement& at, Tint tint, const IRect& clip);

// Triangles with per-vertex straight-alpha colours and, with a sprite, texture coordinates in
// [0, 1] sampled nearest (the sprite is expected at about its drawn size).
struct Vertex {
  float x = 0, y = 0;
  float r = 1, g = 1, b = 1, a = 1;
  float u = 0, v = 0;
};
void DrawTriangles(const Frame& f, const Vertex* vertices, const int* indices, int indexCount, const Sprite* sprite,
                   const IRect& clip);
// Shaded triangle rows go four pixels at a time where the processor has AVX2 (the default);
// off, one by one. Both give the same pixels: tests compare them.
void SetWideTriangleRows(bool on);

}  // namespace platform::sdl
