#pragma once
// The ball palette and the colour arithmetic used to check it: CIELAB, the CIEDE2000 colour
// difference, and a simulation of deuteranopia (Machado, Oliveira and Fernandes 2009, full
// severity, applied in linear RGB).
#include <array>
#include <cstdint>

#include "board/color_code.h"
#include "platform/math.h"

namespace content {

// Index = ColorCode value. YELLOW .. BLUE keep their names' hues; CYAN and C10..C18 are extras
// chosen for distance from all others, lightness varied so that red-green confusions stay apart.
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
platform::Color SimulateDeuteranopia(platform::Color c);

}  // namespace content
