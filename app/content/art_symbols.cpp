// Colour symbols: one plain mark per ball colour, drawn over the ball when the player turns
// symbols on, so that the colours can be told apart without seeing colour at all. White with a
// dark rim, bold enough to read on the smallest board; centred in the skin's square.
#include <vector>

#include "content/art.h"
#include "content/art_raster.h"

namespace content {
namespace {

using namespace raster;

constexpr int kSize = paths::kSkinSize;
constexpr float kMid = kSize * 0.5f;
constexpr float kR = 24;  // the marks' reach from the centre, px

float Mark(int colour, V2 p) {
  const V2 m{kMid, kMid};
  static const std::vector<V2> triangleUp = RegularPolygon({kMid, kMid + 5}, kR + 4, 3, -kPi / 2);
  static const std::vector<V2> triangleDown = RegularPolygon({kMid, kMid - 5}, kR + 4, 3, kPi / 2);
  static const std::vector<V2> diamond = RegularPolygon(m, kR + 2, 4, -kPi / 2);
  static const std::vector<V2> star = StarPolygon({kMid, kMid + 2}, kR + 5, kR * 0.45f, 5, -kPi / 2);
  static const std::vector<V2> bowtie = {
      {kMid - kR, kMid - kR}, {kMid + kR, kMid - kR}, {kMid - kR, kMid + kR}, {kMid + kR, kMid + kR}};
  switch (colour) {
    case 0: return SdCircle(p, m, kR * 0.42f);                // small dot
    case 1: return SdBox(p, m, {kR * 0.78f, kR * 0.78f}, 2);  // square
    case 2: return SdPolygon(p, triangleUp) - 1;              // triangle
    case 3:
      return Union(SdSegment(p, m + V2{-kR, -kR} * 0.8f, m + V2{kR, kR} * 0.8f, 6),  // cross
                   SdSegment(p, m + V2{kR, -kR} * 0.8f, m + V2{-kR, kR} * 0.8f, 6));
    case 4: return Union(SdBox(p, m, {kR, 6}, 1), SdBox(p, m, {6, kR}, 1));  // plus
    case 5: return SdPolygon(p, diamond);                                    // diamond
    case 6: return SdPolygon(p, star) - 1;                                   // star
    case 7: return std::abs(SdCircle(p, m, kR * 0.72f)) - 6;                 // ring
    case 8: return SdBox(p, m, {kR, 8}, 2);                                  // bar
    case 9:
      return Union(SdBox(p, m + V2{-10, 0}, {5.5f, kR * 0.85f}, 2), SdBox(p, m + V2{10, 0}, {5.5f, kR * 0.85f}, 2));  // two bars
    case 10: return SdPolygon(p, triangleDown) - 1;  // triangle pointing down
    case 11: return SdBox(p, m, {8, kR}, 2);         // upright bar
    case 12: return Union(SdBox(p, m + V2{0, -9}, {kR * 0.85f, 5}, 2), SdBox(p, m + V2{0, 9}, {kR * 0.85f, 5}, 2));  // equals
    case 13: return Subtract(SdCircle(p, m, kR * 0.9f), SdCircle(p, m + V2{10, -6}, kR * 0.72f));                    // crescent
    case 14: {                                                                                                       // three dots
      float d = 1e3f;
      for (int k = 0; k < 3; ++k) d = Union(d, SdCircle(p, m + Polar(kR * 0.62f, -kPi / 2 + 2 * kPi * k / 3), 7.5f));
      return d;
    }
    case 15:
      return Union(SdSegment(p, m + V2{-kR, 8}, m + V2{0, -10}, 6.5f),
                   SdSegment(p, m + V2{0, -10}, m + V2{kR, 8}, 6.5f));  // chevron
    case 16: return std::abs(SdPolygon(p, diamond)) - 5;                // open diamond
    case 17: return SdPolygon(p, bowtie) - 1;                           // hourglass
    default: return 1e3f;
  }
}

}  // namespace

ArtImage SymbolImage(int colour) {
  Canvas c(kSize, kSize);
  const auto sdf = [colour](V2 p) { return Mark(colour, p); };
  const Box box = c.Full();
  // A soft shadow, the dark rim, then the white face.
  FillSoft(
      c, box,
      [&](V2 p) {
        return sdf(p - V2{0, 2}) - 4.5f;
      },
      Hex(0x0b0820, 0.45f), 3);
  FillColor(
      c, box, [&](V2 p) { return sdf(p) - 4.0f; }, Hex(0x141033));
  FillVertical(c, box, sdf, Hex(0xffffff), Hex(0xe4e6f2), kMid - kR, kMid + kR);
  return c.ToImage();
}

void AddSymbols(ArtMap& out) {
  for (int colour = 0; colour < kColorCount; ++colour) out[paths::Symbol(static_cast<ColorCode>(colour))] = SymbolImage(colour);
}

}  // namespace content
