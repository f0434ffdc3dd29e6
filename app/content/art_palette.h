#pragma once
// The ball palette and the colour arithmetic used to check it: CIELAB, the CIEDE2000 colour
// difference, and simulations of the three dichromacies (Machado, Oliveira and Fernandes 2009,
// full severity, applied in linear RGB).
#include <array>
#include <cstdint>

#include "board/color_code.h"
#include "platform/math.h"

namespace content {

// Index = ColorCode value. YELLOW .. CYAN keep their names' hues; lightness is spread wide so that
// the colours stay apart for viewers who tell fewer hues apart (see the table's comment).
std::array<platform::Color, kColorCount> GamePalette();

// The same values as 8-bit sRGB triples.
struct Rgb8 {
  uint8_t r = 0, g = 0, b = 0;
};
std::array<Rgb8, kColorCount> GamePaletteBytes();

struct Lab {
  float L = 0, a = 0, b = 0;
};
Lab SrgbToLab(platform::Color c);
float DeltaE2000(Lab p, Lab q);
enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
inline constexpr Vision kVisions[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia};
const char* VisionName(Vision vision);
// The colour as a viewer with that vision sees it (Normal: unchanged).
platform::Color SimulateVision(platform::Color c, Vision vision);
platform::Color SimulateDeuteranopia(platform::Color c);

}  // namespace content
