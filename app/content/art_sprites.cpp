// Board pieces, reward pictures, icons, buttons and panels. Most are drawn in one friendly
// "candy" style: a soft drop shadow, a dark outline, a vertical gradient, a light bevel on the
// upper edges and a little gloss.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/art.h"
#include "content/art_raster.h"

namespace content {
namespace {

// Each drawing call keeps its shape and its paint on the lines they were drawn on.
// clang-format off

using namespace raster;

// Settings for one Candy call, with lengths in canvas pixels, so a drawing that scales its design
// must scale these too. A zero in outlineWidth, shadowAlpha, bevel or gloss leaves that layer out.
struct Style {
  Rgba top{1, 1, 1, 1}, bottom{0.9f, 0.9f, 0.9f, 1};
  Rgba outline{0, 0, 0, 0};
  float outlineWidth = 0;
  // A positive shadowDy moves the shadow down. shadowBlur is half the width of the fade, which
  // runs from that far outside the shadow's edge to that far inside.
  float shadowAlpha = 0.28f, shadowDy = 3, shadowBlur = 3;
  float bevel = 5, highlight = 0.35f, shade = 0.15f;
  float gloss = 0;  // white at the top edge fading to nothing at mid height
};

// Straight-alpha stack of layers for one pixel, blended onto the canvas at the end.
struct Stack {
  // The running sum is premultiplied, while the colours handed to Over are straight.
  float r = 0, g = 0, b = 0, a = 0;
  // Source-over, so a later call lies on top of earlier ones. Two layers of alpha 0.5 add up to
  // 0.5 + 0.5 * 0.5 = 0.75.
  void Over(Rgba c, float alpha) {
    const float ca = c.a * alpha;
    if (ca <= 0) return;
    const float k = 1 - ca;
    r = c.r * ca + r * k, g = c.g * ca + g * k, b = c.b * ca + b * k, a = ca + a * k;
  }
  // d points at the four floats of a canvas pixel. Both sides are premultiplied, so the merge
  // needs no division.
  void Onto(float* d) const {
    const float k = 1 - a;
    d[0] = r + d[0] * k, d[1] = g + d[1] * k, d[2] = b + d[2] * k, d[3] = a + d[3] * k;
  }
};

// Draws one shape with all its layers in a single pass: shadow, outline, gradient body, bevel,
// gloss, from bottom to top. The distances go into a table first, because the shadow and the bevel
// need those of other rows and the sdf may be costly. y0 and y1 only place the gradient and the
// gloss; they do not limit what is drawn. The box must leave room for the outline and the shadow,
// or they are cut off.
template <class Sdf>
void Candy(Canvas& canvas, Box box, const Sdf& sdf, float y0, float y1, const Style& s) {
  box = canvas.Clip(box);
  // An empty box must leave here, since a negative width would turn into a huge table size below.
  if (box.x1 <= box.x0 || box.y1 <= box.y0) return;
  // The floor of 1 keeps the division finite when y1 is not below y0.
  const float inv = 1.0f / std::max(1.0f, y1 - y0);
  const Rgba shadowColor{0.05f, 0.03f, 0.15f, 1};
  const Rgba dark{0.1f, 0.05f, 0.2f, 1};
  const Rgba white{1, 1, 1, 1};
  const bool shadow = s.shadowAlpha > 0;
  // Rounded to whole pixels so that the shadow can reuse table entries from another row instead of
  // calling the sdf again. An offset of 1.5 becomes 2.
  const int dy = shadow ? static_cast<int>(std::lround(s.shadowDy)) : 0;
  // The farthest distance at which a pixel can still receive anything. With the default shadow and
  // a 3 px outline this is 3 + 3 + 3 + 0.5 = 9.5.
  const float reach = s.outlineWidth + (shadow ? s.shadowBlur + std::abs(s.shadowDy) : 0.0f) + 0.5f;
  // The distance once per pixel, with rows above (shadow offset, bevel slope) and one below.
  const int fx0 = box.x0, fy0 = box.y0 - std::max(dy, 0) - 1, fw = box.x1 - box.x0, fh = box.y1 + 1 - fy0;
  // One buffer per thread and per sdf type, because a template's local belongs to its
  // instantiation. It holds its memory until the thread ends.
  thread_local std::vector<float> field;  // reused between calls
  // 1e3f stands for "far away". Tiles skipped by ForEachNear keep it, so it has to stay larger
  // than any reach used here.
  field.assign(static_cast<size_t>(fw) * static_cast<size_t>(fh), 1e3f);
  Canvas& c = canvas;
  // ForEachNear clips to the canvas, so table rows outside it are not filled here. The extra 2 px
  // of reach also stores the neighbours that the slope test reads.
  ForEachNear(c, Box{fx0, std::max(fy0, 0), box.x1, std::min(box.y1 + 1, c.Height())}, sdf, reach + 2, [&](int x, int y, V2 p) {
    field[static_cast<size_t>(y - fy0) * static_cast<size_t>(fw) + static_cast<size_t>(x - fx0)] = sdf(p);
  });
  const auto at = [&](int x, int y) {
    if (y < fy0 || y >= fy0 + fh) return 1e3f;
    // Rows off the canvas were not filled, so they are worked out on demand. Without this, a shape
    // touching the top edge would lose the part of its shadow cast from above row 0.
    if (y < 0 || y >= c.Height()) return sdf(V2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
    return field[static_cast<size_t>(y - fy0) * static_cast<size_t>(fw) + static_cast<size_t>(x - fx0)];
  };
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      const float d = at(x, y);
      // Subtracting the outline width makes the outlined shape cast the shadow, not just the body.
      const float ds = shadow ? at(x, y - dy) - s.outlineWidth : 1e3f;
      // Without a shadow ds is 1e3f, so the second test passes and d alone decides.
      if (d > reach && ds > s.shadowBlur) continue;
      const V2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      Stack st;
      // The edges are given in reverse, so the result rises inwards: 0 at +blur, 0.5 on the edge,
      // 1 at -blur. On the edge the default 0.28 gives an alpha of 0.14.
      if (shadow && ds < s.shadowBlur) st.Over(shadowColor, s.shadowAlpha * Smoothstep(s.shadowBlur, -s.shadowBlur, ds));
      // Laid down as the whole grown shape, not as a ring; the body then covers its middle. That
      // leaves no gap between the two antialiased edges and keeps the body at its own size, with
      // the outline outside it.
      if (s.outlineWidth > 0) st.Over(s.outline, Clamp01(0.5f - (d - s.outlineWidth)));
      const float cov = Clamp01(0.5f - d);
      if (cov > 0) {
        st.Over(Mix(s.top, s.bottom, Clamp01((p.y - y0) * inv)), cov);
        if (s.bevel > 0 && d < 0) {
          // 1 at the edge, falling to 0 at `bevel` pixels inside: with a bevel of 5, a pixel 2.5
          // px deep gets 0.5.
          const float rim = 1 - Smoothstep(0, s.bevel, -d);
          // Vertical slope of the distance. It is 1 under a flat top edge, 0 beside an upright
          // side and -1 above a flat bottom, so light comes from straight above. The clamp tames
          // sdfs that are not true distances and neighbours that hold the far value.
          const float up = std::clamp((at(x, y - 1) - at(x, y + 1)) * 0.5f, -1.0f, 1.0f);
          if (up > 0) st.Over(white, s.highlight * rim * up * cov);
          else st.Over(dark, s.shade * rim * -up * cov);
        }
        if (s.gloss > 0) {
          // Keeps the gloss off the rim: it begins 3 px inside the edge and is full at 4 px.
          const float inset = Clamp01(0.5f - (d + 3.5f));
          // Reaches zero at 1 / 2.2, about 45% of the way from y0 to y1; squaring it below softens
          // the lower end.
          const float fall = Clamp01(1 - (p.y - y0) * inv * 2.2f);
          st.Over(white, s.gloss * inset * fall * fall);
        }
      }
      if (st.a > 0) st.Onto(canvas.At(x, y));
    }
  }
}

// A white glyph for coloured buttons: white to pale lilac with a soft dark outline and shadow.
Style Glyph() {
  Style s;
  s.top = Hex(0xffffff), s.bottom = Hex(0xe4e6f5);
  s.outline = Hex(0x2a2d5c, 0.45f), s.outlineWidth = 2.5f;
  s.shadowAlpha = 0.3f, s.shadowDy = 3, s.shadowBlur = 2.5f;
  // Flat shading; callers that place the glyph on a coloured disc may also drop its outline.
  s.bevel = 0;
  return s;
}

// Colours are 0xRRGGBB. The remaining fields keep their defaults, so shadow and bevel stay on
// until the caller clears them. With outlineWidth 0 the outline colour is not used, which is why
// some callers pass 0 for it.
Style Colored(uint32_t top, uint32_t bottom, uint32_t outline, float outlineWidth = 3) {
  Style s;
  s.top = Hex(top), s.bottom = Hex(bottom), s.outline = Hex(outline), s.outlineWidth = outlineWidth;
  return s;
}

// A four-pointed twinkle.
void Sparkle(Canvas& c, V2 at, float radius, Rgba color) {
  // Angle 0 puts the tips right, down, left and up; the small inner radius makes them thin. The
  // vertices are built once, outside the per-pixel lambda.
  const std::vector<V2> star = StarPolygon(at, radius, radius * 0.24f, 4, 0);
  FillColor(c, BoxAround(at, radius, radius), [&star](V2 p) { return SdPolygon(p, star); }, color);
}

// A stroked arc with an arrowhead at its start, pointing against the arc's direction.
class ArcArrow {
 public:
  // The head's base lies across the stroke, centred on the arc's start, and its tip is headLength
  // further along the tangent towards smaller angles. headHalf should exceed halfWidth, or the
  // head will not stand out from the stroke.
  ArcArrow(V2 centre, float radius, float halfWidth, float a0, float a1, float headLength, float headHalf)
      : c_(centre), r_(radius), w_(halfWidth), a0_(a0), a1_(a1) {
    const V2 end = centre + Polar(radius, a0);
    const V2 radial{std::cos(a0), std::sin(a0)};
    const V2 along{std::sin(a0), -std::cos(a0)};
    head_ = {end + radial * headHalf, end + along * headLength, end - radial * headHalf};
  }
  // The stroke starts 0.05 rad late so that its round end stays under the head. Subtracting 2
  // grows the triangle by 2 px and rounds its corners.
  float operator()(V2 p) const { return Union(SdArc(p, c_, r_, w_, a0_ + 0.05f, a1_), SdPolygon(p, head_) - 2); }

 private:
  V2 c_;
  float r_, w_, a0_, a1_;
  std::array<V2, 3> head_;
};

// ---- board ---------------------------------------------------------------------------------

constexpr float kTubeCx = paths::kTubeWidth * 0.5f;
// The difference gives glass walls 6 px thick.
constexpr float kTubeOuter = 56, kTubeInner = 50;
// Centre of the round bottom, placed so that the inner capsule's lowest point falls exactly on
// kTubeInnerBottom.
constexpr float kTubeBottomCy = static_cast<float>(paths::kTubeInnerBottom) - kTubeInner;
constexpr float kTubeTop = paths::kTubeRimTop;

// The capsule starts at y = -200, so its upper cap is out of sight; the max then cuts it flat at
// kTubeTop. Moving that start down would let the round cap show.
float TubeOuter(V2 p) {
  return std::max(SdSegment(p, {kTubeCx, -200}, {kTubeCx, kTubeBottomCy}, kTubeOuter), kTubeTop - p.y);
}
// Not cut at the top, so users combine it with TubeOuter to stop at the rim.
float TubeInner(V2 p) { return SdSegment(p, {kTubeCx, -200}, {kTubeCx, kTubeBottomCy}, kTubeInner); }

ArtImage TubeBack() {
  Canvas c(paths::kTubeWidth, paths::kTubeHeight);
  // The inner space grown by 1 px, so that it runs slightly under the walls TubeFront draws
  // instead of leaving a hairline between the two pictures.
  Fill(c, c.Full(), [](V2 p) { return std::max(TubeOuter(p), TubeInner(p) - 1); }, [](V2 p, float d) {
    // Frosted glass, a little denser towards the bottom and at the back walls.
    const float depth = Clamp01((p.y - kTubeTop) / (paths::kTubeInnerBottom - kTubeTop));
    // Adds up to 0.12 at the edge and fades out 14 px inside, which brings the total alpha to at
    // most 0.24.
    const float wall = 1 - Smoothstep(0, 14, -d);
    return Rgba{0.85f, 0.92f, 1.0f, 0.07f + 0.05f * depth + 0.12f * wall};
  });
  // Back half of the rim.
  FillColor(c, c.Full(), [](V2 p) { return SdEllipse(p, {kTubeCx, kTubeTop + 2}, {kTubeOuter, 5}); }, Hex(0xdfeaff, 0.10f));
  return c.ToImage();
}

ArtImage TubeFront() {
  Canvas c(paths::kTubeWidth, paths::kTubeHeight);
  // Glass walls, brighter on the lit left side.
  Fill(c, c.Full(), [](V2 p) { return std::max(TubeOuter(p), -TubeInner(p)); }, [](V2 p, float) {
    // 1 up to x = 8 and 0 from x = 120, so wall alpha runs from 0.60 on the left to 0.30 on the
    // right.
    const float lit = 1 - Clamp01((p.x - 8) / 112);
    return Rgba{0.92f, 0.96f, 1.0f, 0.30f + 0.30f * lit};
  });
  // Long highlight streak on the left, shorter ones beside it and on the right.
  Fill(c, c.Full(), [](V2 p) { return SdSegment(p, {kTubeCx - 38, 44}, {kTubeCx - 38, 372}, 4.5f); }, [](V2 p, float d) {
    // The second Smoothstep has its edges swapped and therefore falls; the product fades the
    // streak in between 44 and 110 and out between 300 and 372.
    const float ends = Smoothstep(44, 110, p.y) * Smoothstep(372, 300, p.y);
    return Rgba{1, 1, 1, 0.55f * ends * Smoothstep(0.5f, -3.0f, d)};
  });
  FillColor(c, c.Full(), [](V2 p) { return SdSegment(p, {kTubeCx - 27, 60}, {kTubeCx - 27, 150}, 2.0f); }, Hex(0xffffff, 0.28f));
  Fill(c, c.Full(), [](V2 p) { return SdSegment(p, {kTubeCx + 41, 70}, {kTubeCx + 41, 330}, 2.5f); }, [](V2 p, float) {
    return Rgba{1, 1, 1, 0.18f * Smoothstep(70, 120, p.y) * Smoothstep(330, 280, p.y)};
  });
  // A glint on the rounded bottom.
  FillColor(c, c.Full(), [](V2 p) {
    // With y growing downwards, angles between pi / 2 and pi lie at the lower left.
    return SdArc(p, {kTubeCx, kTubeBottomCy}, kTubeInner - 7, 2.2f, kPi * 0.62f, kPi * 0.82f);
  }, Hex(0xffffff, 0.35f));
  // Rim: a lip slightly wider than the tube, with a shadow line below.
  FillSoft(c, c.Full(), [](V2 p) { return SdBox(p, {kTubeCx, kTubeTop + 9}, {kTubeOuter + 2, 2}, 2); }, Hex(0x1a2040, 0.18f), 2);
  Fill(c, c.Full(), [](V2 p) { return SdBox(p, {kTubeCx, kTubeTop}, {kTubeOuter + 6, 6}, 6); }, [](V2 p, float) {
    const float t = Clamp01((p.y - (kTubeTop - 6)) / 12);
    return Rgba{0.95f, 0.98f, 1.0f, 0.85f - 0.35f * t};
  });
  return c.ToImage();
}

ArtImage TubeGlow() {
  Canvas c(paths::kTubeWidth, paths::kTubeHeight);
  // A band from the inner wall to 7 px beyond the outer one; the inside of the tube stays empty.
  Fill(c, c.Full(), [](V2 p) { return std::max(TubeOuter(p) - 7, -TubeInner(p)); }, [](V2 p, float) {
    // The distance is taken again because the one passed to paint belongs to the combined band,
    // not to the tube's outer edge. Alpha drops from 0.85 at 3 px inside that edge to 0 at 7 px
    // outside.
    const float d = TubeOuter(p);
    return Rgba{1, 1, 1, 0.85f * (1 - Smoothstep(-3, 7, d))};
  });
  return c.ToImage();
}

// Three stacked layers: a white disc of radius 42, a coloured one of radius 36 that leaves a 6 px
// ring, then the mark. Only the bottom disc and the mark cast shadows.
ArtImage Badge(uint32_t top, uint32_t bottom, bool tick) {
  Canvas c(96, 96);
  const V2 m{48, 46};
  Style ring = Colored(0xffffff, 0xeef0f8, 0x1d2348, 0);
  ring.shadowAlpha = 0.3f, ring.bevel = 0;
  Candy(c, c.Full(), [m](V2 p) { return SdCircle(p, m, 42); }, 4, 88, ring);
  Style body = Colored(top, bottom, 0, 0);
  body.shadowAlpha = 0, body.gloss = 0.3f;
  Candy(c, c.Full(), [m](V2 p) { return SdCircle(p, m, 36); }, 10, 82, body);
  Style mark = Glyph();
  mark.outline = Hex(0x000000, 0.0f), mark.outlineWidth = 0, mark.shadowAlpha = 0.25f, mark.shadowDy = 2;
  if (tick) {
    // The two strokes share the point (43, 61), where their round ends form the corner of the
    // tick.
    Candy(c, c.Full(), [](V2 p) { return Union(SdSegment(p, {30, 48}, {43, 61}, 6), SdSegment(p, {43, 61}, {67, 34}, 6)); }, 30, 66, mark);
  } else {
    Candy(c, c.Full(), [](V2 p) { return Union(SdSegment(p, {33, 31}, {63, 61}, 6), SdSegment(p, {63, 31}, {33, 61}, 6)); }, 30, 66, mark);
  }
  return c.ToImage();
}

ArtImage Confetti(bool round) {
  Canvas c(round ? 16 : 24, round ? 16 : 14);
  if (round) {
    Fill(c, c.Full(), [](V2 p) { return SdCircle(p, {8, 8}, 6.5f); }, [](V2 p, float) { return Mix(Hex(0xffffff), Hex(0xd8d8e0), p.y / 16); });
  } else {
    Fill(c, c.Full(), [](V2 p) { return SdBox(p, {12, 7}, {10.5f, 5.5f}, 2); }, [](V2 p, float) { return Mix(Hex(0xffffff), Hex(0xd8d8e0), p.y / 14); });
  }
  return c.ToImage();
}

// The key, drawn diagonally: bow at the upper left, teeth at the lower right.
float KeyShape(V2 p) {
  // Turning the sample point by -45 degrees turns the drawn key by +45. The bow, at (34, 64) in
  // the level frame, lands near (43, 43) on the canvas.
  const V2 q = Rotate(p - V2{64, 64}, -kPi / 4) + V2{64, 64};  // work in the key's horizontal frame
  // The absolute value turns a circle into a ring, here from radius 9 to 25.
  const float bow = std::abs(Len(q - V2{34, 64}) - 17) - 8;
  const float shaft = SdBox(q, {74, 64}, {30, 6.5f}, 3);
  const float tooth1 = SdBox(q, {92, 75}, {5, 9}, 2);
  const float tooth2 = SdBox(q, {78, 73}, {4, 7}, 2);
  return Union(Union(bow, shaft), Union(tooth1, tooth2));
}

ArtImage Key(bool active) {
  Canvas c(128, 128);
  Style s = active ? Colored(0xffe680, 0xf2a516, 0x9a5a06) : Colored(0xc3c7d4, 0x8a90a3, 0x4b5068);
  s.gloss = 0.25f;
  Candy(c, c.Full(), KeyShape, 14, 114, s);
  if (active) {  // a small sparkle
    Sparkle(c, {30, 30}, 9, Hex(0xffffff, 0.9f));
  }
  return c.ToImage();
}

ArtImage Hand() {
  Canvas c(128, 128);
  const auto shape = [](V2 p) {
    const float finger = SdSegment(p, {54, 14}, {54, 66}, 11);
    const float palm = SdBox(p, {66, 86}, {28, 24}, 14);
    const float knuckles = Union(Union(SdCircle(p, {76, 64}, 10), SdCircle(p, {88, 70}, 9.5f)), SdCircle(p, {94, 84}, 9));
    const float thumb = SdSegment(p, {42, 92}, {28, 72}, 9);
    // Smooth unions fill the creases between finger, palm and knuckles so that the hand gets one
    // continuous outline. A plain Union would leave sharp notches where the parts meet.
    return SmoothUnion(SmoothUnion(finger, palm, 5), SmoothUnion(knuckles, thumb, 4), 4);
  };
  Style s = Colored(0xffffff, 0xe9e4f2, 0x2b2550, 3.5f);
  Candy(c, c.Full(), shape, 3, 112, s);
  Style cuff = Colored(0x62b6ff, 0x2f7fe0, 0x1c3f88, 3);
  // Drawn after the hand so that it covers the wrist.
  Candy(c, c.Full(), [](V2 p) { return SdBox(p, {68, 114}, {25, 8}, 5); }, 104, 124, cuff);
  // Finger creases.
  FillColor(c, c.Full(), [](V2 p) { return Union(SdSegment(p, {70, 62}, {74, 72}, 1.2f), SdSegment(p, {84, 70}, {87, 78}, 1.2f)); }, Hex(0x2b2550, 0.35f));
  return c.ToImage();
}

// ---- rewards -------------------------------------------------------------------------------

void ChestBody(Canvas& c, bool open) {
  // Paints back to front onto a canvas that already holds the lid. The treasure comes before the
  // seam trim and lock plate, so those two cover its lower edge and the coins seem to sit inside.
  const Style wood = Colored(0xc0703a, 0x7d3f1c, 0x4a220d, 3.5f);
  const Style gold = Colored(0xffe27a, 0xe9a417, 0x8a5208, 2.5f);
  Candy(c, c.Full(), [](V2 p) { return SdBox(p, {96, 112}, {74, 38}, 10); }, 74, 150, wood);
  // Planks.
  FillColor(c, c.Full(), [](V2 p) { return Union(SdBox(p, {96, 110}, {70, 1.2f}), SdBox(p, {96, 130}, {70, 1.2f})); }, Hex(0x3a1a08, 0.3f));
  Style band = gold;
  band.shadowAlpha = 0;
  Candy(c, c.Full(), [](V2 p) { return Union(SdBox(p, {44, 112}, {8, 38}, 3), SdBox(p, {148, 112}, {8, 38}, 3)); }, 74, 150, band);
  if (open) {
    // Interior and treasure.
    FillColor(c, c.Full(), [](V2 p) { return SdBox(p, {96, 80}, {72, 8}, 6); }, Hex(0x2c1206));
    FillSoft(c, c.Full(), [](V2 p) { return SdEllipse(p, {96, 72}, {70, 26}); }, Hex(0xffe9a0, 0.55f), 14);
    for (int i = 0; i < 6; ++i) {
      const float x = 52.0f + 17.0f * static_cast<float>(i);
      // Gives 66, 70, 74, 74, 70, 66: the outer coins sit higher than the middle ones.
      const float y = 76.0f - 4.0f * std::abs(static_cast<float>(i) - 2.5f);
      // The small box spares a full canvas scan per coin but still holds its shadow: radius 9,
      // outline 2.5, offset 3 and blur 3 reach 17.5 px down, and the box with its 2 px padding
      // allows 18.
      Candy(c, BoxAround({x, y}, 14, 16), [x, y](V2 p) { return SdCircle(p, {x, y}, 9); }, y - 9, y + 9, gold);
    }
  }
  // Seam trim and lock plate.
  Candy(c, c.Full(), [](V2 p) { return SdBox(p, {96, 80}, {76, 5}, 2.5f); }, 75, 85, band);
  Candy(c, c.Full(), [](V2 p) { return SdBox(p, {96, 96}, {15, 17}, 5); }, 79, 113, gold);
  FillColor(c, c.Full(), [](V2 p) { return Union(SdCircle(p, {96, 92}, 4.5f), SdSegment(p, {96, 94}, {96, 104}, 2.2f)); }, Hex(0x4a2608));
}

// Both variants share canvas and body position, so one picture can replace the other in place. The
// lid goes down before ChestBody, whose trim then hides the joint.
ArtImage Chest(bool open) {
  Canvas c(192, 160);
  const Style lid = Colored(0xd07d40, 0x9a4d20, 0x4a220d, 3.5f);
  const Style gold = Colored(0xffe27a, 0xe9a417, 0x8a5208, 2.5f);
  if (!open) {
    const auto lidShape = [](V2 p) {
      // The box reaches down to y = 100 with all corners rounded; cutting it at 82 leaves a flat
      // lower edge and a domed top.
      return Intersect(SdBox(p, {96, 64}, {76, 36}, 26), p.y - 82);
    };
    Candy(c, c.Full(), lidShape, 28, 82, lid);
    Style band = gold;
    band.shadowAlpha = 0;
    // Intersecting with the lid, drawn in by half a pixel, bends the straight bands to the dome
    // and keeps them off its outline.
    Candy(c, c.Full(), [lidShape](V2 p) { return Intersect(lidShape(p) + 0.5f, Union(SdBox(p, {44, 60}, {8, 40}), SdBox(p, {148, 60}, {8, 40}))); }, 28, 82, band);
    ChestBody(c, false);
  } else {
    // Rays behind, then the lid swung back, then the body.
    Fill(c, c.Full(), [](V2 p) { return SdCircle(p, {96, 70}, 90); }, [](V2 p, float) {
      const V2 q = p - V2{96, 70};
      // Scales the full turn to 12, so the fraction runs from 0 to 1 once per 30 degree ray and is
      // 0.5 on the ray's centre line.
      const float a = FastAtan2(q.y, q.x) * 12 / (2 * kPi);
      // Full strength within 0.2 of the centre line, gone at 0.45, so neighbouring rays do not
      // touch.
      const float ray = Smoothstep(0.25f, 0.0f, std::abs(Fract(a) - 0.5f) - 0.2f);
      // The factor with Len can fall just below zero in the last half pixel of the disc; Blend
      // ignores such an alpha.
      return Rgba{1, 0.95f, 0.7f, 0.35f * ray * (1 - Len(q) / 90)};
    });
    const std::vector<V2> lidPoly = {{28, 78}, {164, 78}, {152, 26}, {40, 26}};
    // The -4 rounds the corners of the trapezoid.
    Candy(c, c.Full(), [&lidPoly](V2 p) { return SdPolygon(p, lidPoly) - 4; }, 22, 82, Colored(0x8e4420, 0x6a2e12, 0x4a220d, 3.5f));
    FillColor(c, c.Full(), [](V2 p) { return Union(SdBox(p, {52, 52}, {7, 24}), SdBox(p, {140, 52}, {7, 24})); }, Hex(0xf0b52a, 0.85f));
    ChestBody(c, true);
    Sparkle(c, {62, 50}, 10, Hex(0xffffff, 0.95f));
    Sparkle(c, {134, 44}, 7, Hex(0xffffff, 0.9f));
  }
  return c.ToImage();
}

// A faceted gem; `k` scales the 128 px design.
ArtImage Gem(int size) {
  Canvas c(size, size);
  // Candy measures its style in pixels, so outline, shadow and offsets are multiplied by k as
  // well. A 64 px gem gets an outline of 1.5 instead of 3.
  const float k = static_cast<float>(size) / 128.0f;
  auto P = [k](float x, float y) { return V2{x * k, y * k}; };
  const std::vector<V2> outline = {P(20, 48), P(43, 22), P(85, 22), P(108, 48), P(64, 110)};
  Style base = Colored(0x5fd8ff, 0x1f86d6, 0x124f8f, 3.0f * k);
  // No bevel, because the facet colours do the shading.
  base.shadowDy = 3 * k, base.shadowBlur = 3 * k, base.bevel = 0;
  Candy(c, c.Full(), [&outline, k](V2 p) { return SdPolygon(p, outline) - 1.5f * k; }, 22 * k, 110 * k, base);
  struct Facet {
    std::vector<V2> v;
    Rgba color;
  };
  // The six facets tile the outline without overlapping, so their order is free. Moving a vertex
  // means changing it in each facet that shares it and, on the rim, in `outline`.
  const Facet facets[] = {
      {{P(43, 22), P(85, 22), P(76, 48), P(52, 48)}, Hex(0xb5efff)},
      {{P(20, 48), P(43, 22), P(52, 48)}, Hex(0x7fe0ff)},
      {{P(85, 22), P(108, 48), P(76, 48)}, Hex(0x3fb5f0)},
      {{P(20, 48), P(52, 48), P(64, 110)}, Hex(0x3aa6ea)},
      {{P(52, 48), P(76, 48), P(64, 110)}, Hex(0x62c8fa)},
      {{P(76, 48), P(108, 48), P(64, 110)}, Hex(0x2283d2)},
  };
  // Each facet is drawn in by 0.7 * k, so the base shows through a gap of 1.4 * k between
  // neighbours: 1.4 px at size 128, 0.7 px at 64.
  for (const Facet& f : facets) {
    // Facets meet along thin light seams.
    FillColor(c, c.Full(), [&f, k](V2 p) { return SdPolygon(p, f.v) + 0.7f * k; }, f.color);
  }
  Sparkle(c, {40 * k, 34 * k}, 12 * k, Hex(0xffffff, 0.95f));
  return c.ToImage();
}

ArtImage Coin(int size) {
  Canvas c(size, size);
  const float k = static_cast<float>(size) / 64.0f;
  const V2 m{32 * k, 31 * k};
  Style rim = Colored(0xffe27a, 0xe39a10, 0x8a5208, 2.5f * k);
  rim.shadowDy = 2 * k, rim.shadowBlur = 2 * k, rim.bevel = 3 * k;
  Candy(c, c.Full(), [m, k](V2 p) { return SdCircle(p, m, 27 * k); }, 4 * k, 58 * k, rim);
  // Dark above and light below, the reverse of the rim, which makes the face look sunken.
  Style face = Colored(0xf4b323, 0xffd95a, 0, 0);
  face.shadowAlpha = 0, face.bevel = 0;
  Candy(c, c.Full(), [m, k](V2 p) { return SdCircle(p, m, 20 * k); }, 11 * k, 51 * k, face);
  Style star = Colored(0xfff3b0, 0xffe27a, 0xb87708, 1.5f * k);
  star.shadowAlpha = 0, star.bevel = 0;
  // Starting at -pi / 2 points the first tip straight up.
  const std::vector<V2> starPoly = StarPolygon(m + V2{0, 1 * k}, 13 * k, 5.5f * k, 5, -kPi / 2);
  Candy(c, c.Full(), [&starPoly, k](V2 p) { return SdPolygon(p, starPoly) - 1 * k; }, 18 * k, 44 * k, star);
  return c.ToImage();
}

ArtImage SpinWheel() {
  constexpr int kS = 384;
  constexpr float m = kS * 0.5f;
  Canvas c(kS, kS);
  // Drop shadow and gold rim.
  FillSoft(c, c.Full(), [](V2 p) { return SdCircle(p, {m, m + 6}, 182); }, Hex(0x10082a, 0.35f), 6);
  Style rim = Colored(0xffe27a, 0xe39a10, 0x7a4606, 3);
  // The shadow is off because the FillSoft above has already drawn one for the whole wheel.
  rim.shadowAlpha = 0, rim.bevel = 8, rim.highlight = 0.5f;
  Candy(c, c.Full(), [](V2 p) { return SdCircle(p, {m, m}, 180); }, 10, 374, rim);
  const Rgba colors[8] = {Hex(0xff5a5f), Hex(0xff9f1c), Hex(0xffd93d), Hex(0x6bcb77),
                          Hex(0x2ec4b6), Hex(0x4d96ff), Hex(0x9b5de5), Hex(0xf15bb5)};
  Fill(c, c.Full(), [](V2 p) { return SdCircle(p, {m, m}, 160); }, [&colors](V2 p, float d) {
    const V2 q = p - V2{m, m};
    // Segment 0 is centred at the top; angles grow clockwise on screen.
    float a = FastAtan2(q.y, q.x) + kPi / 2 + kPi / 8;
    // FastAtan2 covers -pi to pi, so the shifted angle may be negative; Mod brings it to 0..2 pi.
    // A point straight left gives 13/8 pi, which is segment 6.
    a = Mod(a, 2 * kPi);
    // Guards the colour lookup: an angle rounded up to 2 pi would give index 8.
    const int seg = std::min(7, static_cast<int>(a / (kPi / 4)));
    const float r = Len(q);
    // A quarter of white near the hub, fading to the pure colour at the edge.
    Rgba col = Mix(Tint(colors[seg], 0.25f), colors[seg], Smoothstep(20, 160, r));
    col = Shade(col, 1 - 0.12f * Smoothstep(-14, 0, d));  // darker towards the rim
    // White separators between segments.
    const float within = Mod(a, kPi / 4);
    // Multiplying the angle by r gives the distance to the nearest border in pixels, so separators
    // keep one width from hub to rim: white up to 1.5 px, full colour from 2.5 px.
    const float edge = std::min(within, kPi / 4 - within) * r;
    return Mix(Hex(0xffffff), col, Clamp01(edge - 1.5f));
  });
  // Inner shadow under the rim.
  Fill(c, c.Full(), [](V2 p) { return SdCircle(p, {m, m}, 160); }, [](V2, float d) {
    return Rgba{0.1f, 0.05f, 0.2f, 0.32f * Smoothstep(-12, 0, d)};
  });
  // Bulbs on the rim.
  for (int i = 0; i < 16; ++i) {
    // Steps of pi / 8 from the top put even bulbs over the middle of a segment and odd ones over a
    // border, so the lit ones mark the segments. Radius 170 is midway across the rim, which runs
    // from 160 to 180.
    const float ang = -kPi / 2 + kPi / 8 * static_cast<float>(i);
    const V2 b = V2{m, m} + Polar(170, ang);
    const bool lit = i % 2 == 0;
    FillSoft(c, BoxAround(b, 9, 9), [b](V2 p) { return SdCircle(p, b, 5); }, lit ? Hex(0xfffbe0, 0.8f) : Hex(0xffb347, 0.6f), 3);
    FillColor(c, BoxAround(b, 6, 6), [b](V2 p) { return SdCircle(p, b, 4.5f); }, lit ? Hex(0xffffff) : Hex(0xffd27a));
  }
  // Hub.
  Style hub = Colored(0xffe27a, 0xe39a10, 0x7a4606, 3);
  hub.shadowDy = 3;
  Candy(c, BoxAround({m, m}, 40, 44), [](V2 p) { return SdCircle(p, {m, m}, 30); }, m - 30, m + 30, hub);
  Style star = Colored(0xffffff, 0xfff0c0, 0, 0);
  star.shadowAlpha = 0.2f, star.shadowDy = 1.5f, star.bevel = 0;
  const std::vector<V2> starPoly = StarPolygon({m, m + 1}, 18, 8, 5, -kPi / 2);
  Candy(c, BoxAround({m, m}, 34, 34), [&starPoly](V2 p) { return SdPolygon(p, starPoly) - 1.5f; }, m - 18, m + 18, star);
  return c.ToImage();
}

ArtImage SpinPointer() {
  Canvas c(72, 96);
  const auto shape = [](V2 p) {
    const float head = SdCircle(p, {36, 32}, 24);
    // Static, so the array is not rebuilt for each pixel.
    static constexpr V2 kTip[] = {{16, 44}, {56, 44}, {36, 88}};
    const float tip = SdPolygon(p, kTip) - 3;
    // A blend of 8 px merges disc and triangle into a drop that points down.
    return SmoothUnion(head, tip, 8);
  };
  Style s = Colored(0xff6b6b, 0xd62839, 0xffffff, 4);
  s.gloss = 0.3f;
  Candy(c, c.Full(), shape, 6, 90, s);
  Style pin = Colored(0xffe27a, 0xe39a10, 0x7a4606, 2);
  pin.shadowAlpha = 0.2f;
  Candy(c, c.Full(), [](V2 p) { return SdCircle(p, {36, 32}, 8); }, 24, 40, pin);
  return c.ToImage();
}

// Tails, loops, then the knot, each covering the ends of the one before. `at` is the middle of the
// bow, and the ribbon style supplies the look of all three.
void Bow(Canvas& c, V2 at, const Style& ribbon) {
  const auto tails = [at](V2 p) {
    return Union(SdSegment(p, at + V2{-4, 2}, at + V2{-15, 20}, 4.5f), SdSegment(p, at + V2{4, 2}, at + V2{15, 20}, 4.5f));
  };
  Candy(c, BoxAround(at, 40, 34), tails, at.y, at.y + 24, ribbon);
  const auto loops = [at](V2 p) {
    // Each loop is sampled in its own frame, turned by opposite angles, so the pair is mirrored
    // and both outer ends tilt up.
    const V2 l = Rotate(p - (at + V2{-18, -8}), -0.35f), r = Rotate(p - (at + V2{18, -8}), 0.35f);
    // Distance to a 17 by 10 ellipse, scaled by the smaller radius, then made a band of half width
    // 4.2. It is approximate, and the band gets thicker towards the long ends.
    const float left = std::abs((Len(V2{l.x / 17.0f, l.y / 10.0f}) - 1) * 10.0f) - 4.2f;
    const float right = std::abs((Len(V2{r.x / 17.0f, r.y / 10.0f}) - 1) * 10.0f) - 4.2f;
    return Union(left, right);
  };
  Candy(c, BoxAround(at, 44, 34), loops, at.y - 22, at.y + 6, ribbon);
  Candy(c, BoxAround(at, 16, 16), [at](V2 p) { return SdBox(p, at + V2{0, -3}, {7, 6.5f}, 4); }, at.y - 10, at.y + 4, ribbon);
}

ArtImage Gift(bool open) {
  Canvas c(160, 160);
  const Style box = Colored(0xff7a93, 0xd63a62, 0x7c1634, 3.5f);
  const Style lid = Colored(0xff93a8, 0xe54b70, 0x7c1634, 3.5f);
  Style ribbon = Colored(0xffe07a, 0xf2a516, 0x9a5a06, 2.5f);
  ribbon.shadowAlpha = 0.15f;
  if (open) {
    Fill(c, c.Full(), [](V2 p) { return SdCircle(p, {80, 70}, 78); }, [](V2 p, float) {
      const V2 q = p - V2{80, 70};
      // Same scheme as the rays of the open chest: twelve 30 degree periods.
      const float a = FastAtan2(q.y, q.x) * 12 / (2 * kPi);
      const float ray = Smoothstep(0.25f, 0.0f, std::abs(Fract(a) - 0.5f) - 0.2f);
      return Rgba{1, 0.95f, 0.75f, 0.4f * ray * (1 - Len(q) / 78)};
    });
  }
  Candy(c, c.Full(), [](V2 p) { return SdBox(p, {80, 110}, {54, 40}, 8); }, 70, 150, box);
  Style band = ribbon;
  band.shadowAlpha = 0;
  Candy(c, c.Full(), [](V2 p) { return SdBox(p, {80, 110}, {10, 40}, 2); }, 70, 150, band);
  if (!open) {
    Candy(c, c.Full(), [](V2 p) { return SdBox(p, {80, 66}, {62, 14}, 6); }, 52, 80, lid);
    Candy(c, c.Full(), [](V2 p) { return SdBox(p, {80, 66}, {11, 14}, 2); }, 52, 80, band);
    // Sits on the lid's top edge, so it must follow the lid.
    Bow(c, {80, 52}, ribbon);
  } else {
    FillColor(c, c.Full(), [](V2 p) { return SdBox(p, {80, 72}, {50, 4}, 3); }, Hex(0x5a0f26));
    FillSoft(c, c.Full(), [](V2 p) { return SdEllipse(p, {80, 64}, {44, 16}); }, Hex(0xfff1b8, 0.6f), 10);
    // Lid and band use one mapping and stay aligned. Turning the sample by -0.3 rad tilts them
    // about 17 degrees clockwise around (100, 40).
    const auto lidAt = [](V2 p) { return Rotate(p - V2{100, 40}, -0.3f) + V2{100, 40}; };
    Candy(c, c.Full(), [lidAt](V2 p) { return SdBox(lidAt(p), {100, 40}, {46, 12}, 6); }, 22, 58, lid);
    Candy(c, c.Full(), [lidAt](V2 p) { return SdBox(lidAt(p), {100, 40}, {9, 12}, 2); }, 22, 58, band);
    const V2 sparks[] = {{38, 40}, {64, 22}, {128, 70}};
    for (V2 s : sparks) Sparkle(c, s, 8, Hex(0xffffff, 0.95f));
  }
  return c.ToImage();
}

ArtImage SunRays() {
  constexpr int kS = 256;
  Canvas c(kS, kS);
  Fill(c, c.Full(), [](V2 p) { return SdCircle(p, {128, 128}, 127); }, [](V2 p, float) {
    const V2 q = p - V2{128, 128};
    const float r = Len(q) / 127;
    const float a = FastAtan2(q.y, q.x) * 12 / (2 * kPi);
    // Narrower than the chest's rays: full within 0.15 of the centre line and gone at 0.3.
    const float ray = Smoothstep(0.3f, 0.15f, std::abs(Fract(a) - 0.5f));
    const float fall = (1 - r) * (1 - r);
    // The ramp up to r = 0.12 hides the crowded point where the rays meet; there only the plain
    // glow remains, at 0.35. Both terms reach zero at the rim, so no disc edge shows.
    return Rgba{1, 1, 1, Clamp01(0.55f * ray * fall * Smoothstep(0.0f, 0.12f, r) + 0.35f * fall * fall)};
  });
  return c.ToImage();
}

ArtImage GlowDisc() {
  Canvas c(128, 128);
  Fill(c, c.Full(), [](V2 p) { return SdCircle(p, {64, 64}, 63); }, [](V2 p, float) {
    const float r = Len(p - V2{64, 64}) / 63;
    // Quadratic falloff: halfway out, alpha is 0.25.
    return Rgba{1, 1, 1, (1 - r) * (1 - r)};
  });
  return c.ToImage();
}

// ---- boosters ------------------------------------------------------------------------------

ArtImage BoosterUndo() {
  Canvas c(128, 128);
  // The arc starts at the top, (68, 40), and runs clockwise to the lower left. The head points
  // left with its tip at (42, 40) and its base from y = 19 to 61.
  const ArcArrow arrow({68, 70}, 30, 9.5f, -kPi / 2, kPi * 0.62f, 26, 21);
  Style s = Colored(0xffc15e, 0xff7a00, 0xa84300, 4);
  s.gloss = 0.25f;
  Candy(c, c.Full(), [&arrow](V2 p) { return arrow(p); }, 20, 114, s);
  return c.ToImage();
}

ArtImage BoosterHint() {
  Canvas c(128, 128);
  FillSoft(c, c.Full(), [](V2 p) { return SdCircle(p, {64, 50}, 30); }, Hex(0xfff3a0, 0.45f), 22);
  const auto glass = [](V2 p) { return SmoothUnion(SdCircle(p, {64, 50}, 32), SdBox(p, {64, 84}, {15, 10}, 4), 10); };
  Style bulb = Colored(0xfff7b8, 0xffc21f, 0xb77600, 4);
  bulb.gloss = 0.35f;
  Candy(c, c.Full(), glass, 18, 94, bulb);
  FillColor(c, c.Full(), [](V2 p) {
    // Angles from pi to 2 pi are the upper half circle; it ends at x = 57 and 71, where the two
    // upright strokes take over.
    return Union(SdArc(p, {64, 62}, 7, 2, kPi, 2 * kPi), Union(SdSegment(p, {57, 62}, {57, 82}, 2), SdSegment(p, {71, 62}, {71, 82}, 2)));
  }, Hex(0xd98a00, 0.75f));
  Style base = Colored(0xd5dae6, 0x8990a6, 0x4a5068, 3);
  Candy(c, c.Full(), [](V2 p) { return Union(SdBox(p, {64, 100}, {17, 10}, 4), SdBox(p, {64, 113}, {9, 5}, 4)); }, 90, 118, base);
  FillColor(c, c.Full(), [](V2 p) { return Union(SdBox(p, {64, 97}, {15, 1.2f}), SdBox(p, {64, 103}, {15, 1.2f})); }, Hex(0x4a5068, 0.6f));
  return c.ToImage();
}

ArtImage BoosterAddTube() {
  Canvas c(128, 128);
  // A capsule whose upper end lies off the canvas, cut flat at y = 16. The lower ball shares the
  // centre (52, 92) of its round bottom and so nests in it.
  const auto tube = [](V2 p) { return Intersect(SdSegment(p, {52, -40}, {52, 92}, 22), 16 - p.y); };
  Style glass = Colored(0xe8f6ff, 0xb5dcff, 0x2f6fb3, 3.5f);
  glass.bevel = 0;
  Candy(c, c.Full(), tube, 16, 114, glass);
  const Style red = Colored(0xff7b7b, 0xe0303a, 0x8a1420, 2);
  const Style yellow = Colored(0xfff27a, 0xf5c400, 0x96720a, 2);
  Candy(c, c.Full(), [](V2 p) { return SdCircle(p, {52, 92}, 15); }, 77, 107, red);
  Candy(c, c.Full(), [](V2 p) { return SdCircle(p, {52, 60}, 15); }, 45, 75, yellow);
  FillColor(c, c.Full(), [](V2 p) { return SdSegment(p, {38, 28}, {38, 96}, 2.5f); }, Hex(0xffffff, 0.6f));
  Style plus = Colored(0x7be35a, 0x33b02a, 0x1c6e16, 3);
  Candy(c, c.Full(), [](V2 p) { return SdCircle(p, {94, 92}, 24); }, 68, 116, plus);
  Style mark = Glyph();
  mark.outlineWidth = 0, mark.shadowAlpha = 0.2f, mark.shadowDy = 1.5f;
  Candy(c, c.Full(), [](V2 p) { return Union(SdBox(p, {94, 92}, {13, 4.5f}, 2), SdBox(p, {94, 92}, {4.5f, 13}, 2)); }, 79, 105, mark);
  return c.ToImage();
}

ArtImage BoosterSkip() {
  Canvas c(128, 128);
  const auto shape = [](V2 p) {
    static constexpr V2 kA[] = {{18, 28}, {62, 64}, {18, 100}};
    static constexpr V2 kB[] = {{58, 28}, {102, 64}, {58, 100}};
    const float a = SdPolygon(p, kA) - 5;
    const float b = SdPolygon(p, kB) - 5;
    const float bar = SdBox(p, {110, 64}, {6, 34}, 4);
    return Union(Union(a, b), bar);
  };
  Style s = Colored(0x7ed0ff, 0x2677e6, 0x123f94, 4);
  s.gloss = 0.25f;
  Candy(c, c.Full(), shape, 22, 106, s);
  return c.ToImage();
}

ArtImage Star(bool filled) {
  Canvas c(128, 128);
  // The centre is below the middle because a five-pointed star reaches 56 up but only about 45
  // down. With the 6 px rounding the shape spans roughly y = 7 to 120.
  const std::vector<V2> star = StarPolygon({64, 69}, 56, 27, 5, -kPi / 2);
  const auto shape = [&star](V2 p) { return SdPolygon(p, star) - 6; };
  Style s = filled ? Colored(0xffe55c, 0xffa10a, 0xbf5f00, 4) : Colored(0xd9d3c8, 0xbab2a4, 0x9a9183, 4);
  s.gloss = filled ? 0.35f : 0.15f;
  if (!filled) s.shadowAlpha = 0.12f;
  Candy(c, c.Full(), shape, 8, 122, s);
  return c.ToImage();
}

// ---- buttons and panels --------------------------------------------------------------------

ArtImage Button(int width, uint32_t light, uint32_t dark, uint32_t lip) {
  constexpr int kH = 96;
  Canvas c(width, kH);
  // Leaves 8 px at either side for the shadow. hw should not fall below the corner radius of 32,
  // which means a width of at least 80.
  const float cx = static_cast<float>(width) * 0.5f, hw = cx - 8;
  FillSoft(c, c.Full(), [cx, hw](V2 p) { return SdBox(p, {cx, 54}, {hw, 36}, 32); }, Hex(0x10082a, 0.3f), 4);
  // Painted from back to front: shadow, a darker rim 1.5 px wide, the lip, then the face. The face
  // ends at y = 78 and the lip at 87, so 9 px stay visible as the button's thickness.
  FillColor(c, c.Full(), [cx, hw](V2 p) { return SdBox(p, {cx, 51}, {hw + 1.5f, 37.5f}, 33); }, Shade(Hex(lip), 0.7f));
  FillColor(c, c.Full(), [cx, hw](V2 p) { return SdBox(p, {cx, 51}, {hw, 36}, 32); }, Hex(lip));
  Style body = Colored(light, dark, 0, 0);
  body.shadowAlpha = 0, body.gloss = 0.3f, body.bevel = 5, body.highlight = 0.4f;
  Candy(c, c.Full(), [cx, hw](V2 p) { return SdBox(p, {cx, 44}, {hw, 34}, 32); }, 10, 78, body);
  return c.ToImage();
}

ArtImage ButtonRound() {
  Canvas c(128, 128);
  FillSoft(c, c.Full(), [](V2 p) { return SdCircle(p, {64, 70}, 54); }, Hex(0x10082a, 0.3f), 4);
  FillColor(c, c.Full(), [](V2 p) { return SdCircle(p, {64, 68}, 55); }, Shade(Hex(0x1f5fa8), 0.7f));
  FillColor(c, c.Full(), [](V2 p) { return SdCircle(p, {64, 68}, 53.5f); }, Hex(0x1f5fa8));
  Style body = Colored(0x5cc2ff, 0x2e86de, 0, 0);
  body.shadowAlpha = 0, body.gloss = 0.3f;
  // The same build as Button: the lower disc shows about 8.5 px beneath the face.
  Candy(c, c.Full(), [](V2 p) { return SdCircle(p, {64, 60}, 53); }, 7, 113, body);
  return c.ToImage();
}

ArtImage Panel() {
  Canvas c(256, 256);
  // Offset 8 px down from the panel. With the blur it ends at y = 252, so a larger blur or offset
  // would soon be cut off by the canvas.
  FillSoft(c, c.Full(), [](V2 p) { return SdBox(p, {128, 134}, {108, 108}, 40); }, Hex(0x10082a, 0.35f), 10);
  Style s = Colored(0xfffdf8, 0xf1e6d4, 0xd9c6a8, 3);
  s.shadowAlpha = 0, s.bevel = 8, s.highlight = 0.8f, s.shade = 0.06f;
  Candy(c, c.Full(), [](V2 p) { return SdBox(p, {128, 126}, {108, 108}, 36); }, 18, 234, s);
  return c.ToImage();
}

ArtImage PanelDark() {
  Canvas c(192, 72);
  // A light shape 2 px larger than the dark one; its edge remains as a thin border, and the rest
  // shimmers through the translucent fill.
  FillColor(c, c.Full(), [](V2 p) { return SdBox(p, {96, 36}, {92, 32}, 32); }, Hex(0xffffff, 0.14f));
  Fill(c, c.Full(), [](V2 p) { return SdBox(p, {96, 36}, {90, 30}, 30); }, [](V2 p, float) {
    return Rgba{0.07f, 0.08f, 0.2f, 0.62f + 0.12f * Clamp01((p.y - 6) / 60)};
  });
  return c.ToImage();
}

// Both pictures use the same canvas and centre, so they line up when stacked, with the fill 2 px
// inside the back.
ArtImage Progress(bool fill) {
  Canvas c(256, 40);
  if (!fill) {
    Fill(c, c.Full(), [](V2 p) { return SdBox(p, {128, 20}, {124, 16}, 16); }, [](V2, float d) {
      // Alpha 0.95 at the edge, easing to 0.8 at 5 px inside, so the track looks hollow.
      return Rgba{0.09f, 0.1f, 0.22f, 0.8f + 0.15f * (1 - Smoothstep(0, 5, -d))};
    });
  } else {
    Style s = Colored(0xc8f76a, 0x4fbf2e, 0x2c7a1a, 0);
    s.shadowAlpha = 0, s.gloss = 0.45f, s.bevel = 4;
    Candy(c, c.Full(), [](V2 p) { return SdBox(p, {128, 20}, {122, 14}, 14); }, 6, 34, s);
  }
  return c.ToImage();
}

// Cover and plain tile share one box, so swapping them does not shift the tile.
ArtImage Tile(bool cover) {
  Canvas c(160, 160);
  if (!cover) {
    Style s = Colored(0xffffff, 0xe9edf7, 0xc9d0e2, 3);
    s.shadowAlpha = 0.22f, s.bevel = 0;
    Candy(c, c.Full(), [](V2 p) { return SdBox(p, {80, 78}, {70, 70}, 24); }, 8, 148, s);
  } else {
    Style s = Colored(0xa87bff, 0x6a3fd6, 0x3e1f8f, 3);
    s.gloss = 0.2f;
    Candy(c, c.Full(), [](V2 p) { return SdBox(p, {80, 78}, {70, 70}, 24); }, 8, 148, s);
    const auto question = [](V2 p) {
      // From the left, over the top, to 54 degrees past the right side.
      const float hook = SdArc(p, {80, 60}, 20, 8, kPi, kPi * 2.3f);
      // The end of the hook, about (91.8, 76.2). The stem starts there with the same half width,
      // so the stroke runs on unbroken; a change to the hook's angle must be made here too.
      const V2 end = V2{80, 60} + Polar(20, kPi * 2.3f);
      const float stem = SdSegment(p, end, {80, 94}, 8);
      const float dot = SdCircle(p, {80, 116}, 9);
      return Union(Union(hook, stem), dot);
    };
    Candy(c, c.Full(), question, 32, 126, Glyph());
  }
  return c.ToImage();
}

ArtImage CountBadge() {
  Canvas c(48, 48);
  Style s = Colored(0xff6b7a, 0xe0203f, 0xffffff, 3);
  // Radius 18, outline 3, offset 2 and blur 2 end exactly at y = 48, the bottom of the canvas.
  s.shadowDy = 2, s.shadowBlur = 2, s.gloss = 0.25f, s.bevel = 0;
  Candy(c, c.Full(), [](V2 p) { return SdCircle(p, {24, 23}, 18); }, 5, 41, s);
  return c.ToImage();
}

ArtImage Close() {
  Canvas c(96, 96);
  FillSoft(c, c.Full(), [](V2 p) { return SdCircle(p, {48, 52}, 40); }, Hex(0x10082a, 0.3f), 3);
  FillColor(c, c.Full(), [](V2 p) { return SdCircle(p, {48, 50}, 40); }, Hex(0x9c1b2e));
  Style body = Colored(0xff7a85, 0xe23448, 0, 0);
  body.shadowAlpha = 0, body.gloss = 0.3f;
  Candy(c, c.Full(), [](V2 p) { return SdCircle(p, {48, 45}, 38); }, 7, 83, body);
  Style mark = Glyph();
  mark.outline = Hex(0x7a1020, 0.5f);
  Candy(c, c.Full(), [](V2 p) { return Union(SdSegment(p, {34, 31}, {62, 59}, 6.5f), SdSegment(p, {62, 31}, {34, 59}, 6.5f)); }, 25, 65, mark);
  return c.ToImage();
}

// ---- icons ---------------------------------------------------------------------------------

template <class Sdf>
ArtImage Icon(const Sdf& sdf, float y0 = 10, float y1 = 86) {
  Canvas c(96, 96);
  // The style is fixed here, so an icon supplies nothing but its distance function, drawn for a 96
  // px square.
  Candy(c, c.Full(), sdf, y0, y1, Glyph());
  return c.ToImage();
}

float Speaker(V2 p) {
  static constexpr V2 kBody[] = {{14, 38}, {30, 38}, {48, 20}, {48, 76}, {30, 58}, {14, 58}};
  return SdPolygon(p, kBody) - 3;
}
float Note(V2 p) {
  // Each head is moved to the origin before turning, so it tilts about its own centre.
  const float heads = Union(SdEllipse(Rotate(p - V2{30, 70}, -0.4f), {0, 0}, {12, 9}), SdEllipse(Rotate(p - V2{66, 62}, -0.4f), {0, 0}, {12, 9}));
  const float stems = Union(SdBox(p, {40, 46}, {3, 24}), SdBox(p, {76, 38}, {3, 24}));
  static constexpr V2 kBeam[] = {{37, 18}, {79, 10}, {79, 24}, {37, 32}};
  const float beam = SdPolygon(p, kBeam);
  return Union(Union(heads, stems), beam);
}
// Takes the distance of the icon at p, not a function. The cut is twice as wide as the bar, which
// leaves a clear gap of 4.5 px on both sides.
float Slash(V2 p, float shape) {
  const float cut = SdSegment(p, {16, 14}, {82, 80}, 9);
  const float bar = SdSegment(p, {16, 14}, {82, 80}, 4.5f);
  return Union(Subtract(shape, cut), bar);
}

float SoundOnShape(V2 p) {
  return Union(Speaker(p), Union(SdArc(p, {48, 48}, 16, 3.5f, -kPi / 4, kPi / 4), SdArc(p, {48, 48}, 29, 3.5f, -kPi / 4, kPi / 4)));
}
float SoundOffShape(V2 p) {
  return Union(Speaker(p), Union(SdSegment(p, {60, 36}, {82, 60}, 4), SdSegment(p, {82, 36}, {60, 60}, 4)));
}
float MusicOffShape(V2 p) { return Slash(p, Note(p)); }
float PlayShape(V2 p) {
  static constexpr V2 kTri[] = {{32, 20}, {78, 48}, {32, 76}};
  return SdPolygon(p, kTri) - 5;
}
float PauseShape(V2 p) { return Union(SdBox(p, {34, 48}, {9, 28}, 4), SdBox(p, {62, 48}, {9, 28}, 4)); }

ArtImage Lock() {
  Canvas c(96, 96);
  Style steel = Colored(0xe6e9f2, 0x9aa1b5, 0x474d66, 3);
  steel.bevel = 0;
  Candy(c, c.Full(), [](V2 p) {
    // The half circle ends at x = 30 and 66, where legs of the same half width continue down. The
    // body is drawn afterwards and hides their lower ends.
    return Union(SdArc(p, {48, 38}, 18, 5.5f, kPi, 2 * kPi), Union(SdBox(p, {30, 46}, {5.5f, 8}), SdBox(p, {66, 46}, {5.5f, 8})));
  }, 14, 56, steel);
  Style body = Colored(0xffe27a, 0xe9a417, 0x8a5208, 3);
  body.gloss = 0.25f;
  Candy(c, c.Full(), [](V2 p) { return SdBox(p, {48, 64}, {30, 24}, 8); }, 40, 88, body);
  FillColor(c, c.Full(), [](V2 p) { return Union(SdCircle(p, {48, 60}, 5.5f), SdSegment(p, {48, 62}, {48, 74}, 2.8f)); }, Hex(0x5a3206));
  return c.ToImage();
}

float GearShape(V2 p) {
  const V2 m{48, 48};
  float d = SdCircle(p, m, 28);
  for (int i = 0; i < 8; ++i) {
    // Turning the sample point lets one upright box serve as all eight teeth. It starts 25 px from
    // the centre and so overlaps the disc of radius 28.
    const V2 q = Rotate(p - m, -kPi / 4 * static_cast<float>(i));
    d = Union(d, SdBox(q, {0, -34}, {7.5f, 9}, 3));
  }
  return Subtract(d, SdCircle(p, m, 11));
}

float HomeShape(V2 p) {
  static constexpr V2 kRoof[] = {{48, 12}, {86, 46}, {10, 46}};
  const float roof = SdPolygon(p, kRoof) - 3;
  const float body = SdBox(p, {48, 62}, {26, 22}, 4);
  const float chimney = SdBox(p, {70, 24}, {5, 10}, 2);
  const float door = SdBox(p, {48, 74}, {8, 13}, 3);
  // The door is cut out last so that no other part fills it again. It reaches 3 px below the wall,
  // leaving the opening free at the bottom.
  return Subtract(Union(Union(roof, body), chimney), door);
}

float ReplayShape(V2 p) {
  // Static because Icon calls this for many pixels and the arrow needs sines and cosines to set
  // up. It is built once, on the first call.
  static const ArcArrow arrow({48, 50}, 24, 6.5f, -kPi / 2 + 0.2f, -kPi / 2 + 0.2f + kPi * 1.6f, 18, 15);
  return arrow(p);
}

float ShopShape(V2 p) {
  static constexpr V2 kBag[] = {{20, 38}, {76, 38}, {82, 84}, {14, 84}};
  const float bag = SdPolygon(p, kBag) - 4;
  const float handle = SdArc(p, {48, 36}, 15, 4, kPi, 2 * kPi);
  return Union(Subtract(bag, SdCircle(p, {36, 50}, 3)) , handle);
}

float LevelsShape(V2 p) {
  // A start value larger than any real distance, so the first Union replaces it.
  float d = 1e9f;
  for (int r = 0; r < 3; ++r) {
    // Squares 20 px wide at a spacing of 26, which leaves gaps of 6.
    for (int k = 0; k < 3; ++k) d = Union(d, SdBox(p, {22 + 26 * static_cast<float>(k), 22 + 26 * static_cast<float>(r)}, {10, 10}, 4));
  }
  return d;
}

// A heap of gems: two at the back, a big one in front (the biggest offer).
ArtImage GemPile() {
  ArtImage out(128, 128);
  const ArtImage back = Resize(Gem(128), 74, 74), front = Resize(Gem(128), 92, 92);
  Composite(out, back, 2, 14);
  Composite(out, back, 52, 8);
  Composite(out, front, 18, 36);
  return out;
}

// Three marks of the colour symbols: a dot, a triangle, a square.
float SymbolsShape(V2 p) {
  static const std::vector<V2> triangle = RegularPolygon({70, 32}, 18, 3, -kPi / 2);
  return Union(Union(SdCircle(p, {28, 30}, 15), SdPolygon(p, triangle) - 2), SdBox(p, {48, 68}, {15, 15}, 3));
}

// A speech bubble with two lines of text in it.
float LanguageShape(V2 p) {
  static constexpr V2 kTail[] = {{30, 62}, {48, 62}, {24, 84}};
  const float bubble = Union(SdBox(p, {48, 42}, {36, 26}, 10), SdPolygon(p, kTail) - 1);
  const float lines = Union(SdBox(p, {48, 34}, {22, 4}, 2), SdBox(p, {42, 50}, {16, 4}, 2));
  return Subtract(bubble, lines);
}

float VideoShape(V2 p) {
  const float body = SdBox(p, {38, 50}, {26, 20}, 7);
  static constexpr V2 kLens[] = {{66, 46}, {86, 32}, {86, 68}, {66, 54}};
  const float lens = SdPolygon(p, kLens) - 2;
  return Union(body, lens);
}

ArtImage NoAds() {
  Canvas c(96, 96);
  Candy(c, c.Full(), [](V2 p) { return Union(SdBox(p, {48, 46}, {24, 17}, 5), SdBox(p, {48, 70}, {10, 3}, 2)); }, 28, 74, Glyph());
  Style red = Colored(0xff6b6b, 0xd62839, 0x7a0e1c, 2.5f);
  red.bevel = 0;
  // The ring spans radii 30 to 42. The bar's ends lie about 34 px from the centre, inside that
  // band, so the two join into one outlined sign.
  Candy(c, c.Full(), [](V2 p) { return Union(std::abs(SdCircle(p, {48, 48}, 36)) - 6, SdSegment(p, {24, 24}, {72, 72}, 5.5f)); }, 8, 88, red);
  return c.ToImage();
}

}  // namespace

const std::vector<SpriteMaker>& SpriteMakers() {
  static const std::vector<SpriteMaker> makers = {
    {paths::kTube, [] { return TubeBack(); }},
    {paths::kTubeFront, [] { return TubeFront(); }},
    {paths::kTubeGlow, [] { return TubeGlow(); }},
    {paths::kTick, [] { return Badge(0x6fe36a, 0x27a83a, true); }},
    {paths::kCross, [] { return Badge(0xff7a7a, 0xd9303e, false); }},
    {paths::kConfetti, [] { return Confetti(false); }},
    {paths::kConfettiCircle, [] { return Confetti(true); }},
    {paths::kKey, [] { return Key(true); }},
    {paths::kKeyInactive, [] { return Key(false); }},
    {paths::kHand, [] { return Hand(); }},
    {paths::kChestClosed, [] { return Chest(false); }},
    {paths::kChestOpen, [] { return Chest(true); }},
    {paths::kGem, [] { return Gem(128); }},
    {paths::kSpinWheel, [] { return SpinWheel(); }},
    {paths::kSpinPointer, [] { return SpinPointer(); }},
    {paths::kGiftClosed, [] { return Gift(false); }},
    {paths::kGiftOpen, [] { return Gift(true); }},
    {paths::kSunRays, [] { return SunRays(); }},
    {paths::kGlow, [] { return GlowDisc(); }},
    {paths::kBoosterUndo, [] { return BoosterUndo(); }},
    {paths::kBoosterHint, [] { return BoosterHint(); }},
    {paths::kBoosterAddTube, [] { return BoosterAddTube(); }},
    {paths::kBoosterSkip, [] { return BoosterSkip(); }},
    {paths::kStarFilled, [] { return Star(true); }},
    {paths::kStarEmpty, [] { return Star(false); }},
    {paths::kButtonGreen, [] { return Button(192, 0x86e85f, 0x3db530, 0x2a8a22); }},
    {paths::kButtonBlue, [] { return Button(192, 0x6accff, 0x2e86de, 0x1f5fa8); }},
    {paths::kButtonOrange, [] { return Button(192, 0xffc557, 0xff8a00, 0xc96400); }},
    {paths::kButtonGrey, [] { return Button(192, 0xcfd3de, 0x9097a8, 0x6b7182); }},
    {paths::kButtonRound, [] { return ButtonRound(); }},
    {paths::kPanel, [] { return Panel(); }},
    {paths::kPanelDark, [] { return PanelDark(); }},
    {paths::kProgressBack, [] { return Progress(false); }},
    {paths::kProgressFill, [] { return Progress(true); }},
    {paths::kTile, [] { return Tile(false); }},
    {paths::kTileCover, [] { return Tile(true); }},
    {paths::kCountBadge, [] { return CountBadge(); }},
    {paths::kClose, [] { return Close(); }},
    {paths::kIconGem, [] { return Gem(64); }},
    {paths::kIconCoin, [] { return Coin(64); }},
    {paths::kLock, [] { return Lock(); }},
    {paths::kGear, [] { return Icon(GearShape); }},
    {paths::kSymbolsIcon, [] { return Icon(SymbolsShape); }},
    {paths::kGemPile, [] { return GemPile(); }},
    {paths::kLanguageIcon, [] { return Icon(LanguageShape); }},
    {paths::kSoundOn, [] { return Icon(SoundOnShape); }},
    {paths::kSoundOff, [] { return Icon(SoundOffShape); }},
    {paths::kMusicOn, [] { return Icon(Note); }},
    {paths::kMusicOff, [] { return Icon(MusicOffShape); }},
    {paths::kHome, [] { return Icon(HomeShape); }},
    {paths::kPlay, [] { return Icon(PlayShape); }},
    {paths::kReplay, [] { return Icon(ReplayShape); }},
    {paths::kPause, [] { return Icon(PauseShape); }},
    {paths::kShop, [] { return Icon(ShopShape); }},
    {paths::kLevels, [] { return Icon(LevelsShape); }},
    {paths::kVideo, [] { return Icon(VideoShape); }},
    {paths::kNoAds, [] { return NoAds(); }},
    {paths::kGdprOk, [] { return Button(320, 0x86e85f, 0x3db530, 0x2a8a22); }},
    {paths::kGdprOkGrey, [] { return Button(320, 0xcfd3de, 0x9097a8, 0x6b7182); }},
  };
  return makers;
}

void AddSprites(ArtMap& out) {
  // Runs all makers in table order. An entry already stored under the same path is replaced.
  for (const SpriteMaker& m : SpriteMakers()) out[std::string(m.path)] = m.make();
}

// clang-format on

}  // namespace content
