#pragma once
// The ball palette: one RGBA colour per ball colour.
#include "board/color_code.h"
#include "platform/math.h"

struct ColorManager {
  platform::Color yellow = platform::Color::FromBytes(255, 220, 0);
  platform::Color purple = platform::Color::FromBytes(255, 45, 253);
  platform::Color green = platform::Color::FromBytes(145, 236, 0);
  platform::Color red = platform::Color::FromBytes(255, 0, 0);
  platform::Color lightBlue = platform::Color::FromBytes(0, 192, 255);
  platform::Color orange = platform::Color::FromBytes(251, 154, 0);
  platform::Color pink = platform::Color::FromBytes(255, 37, 150);
  platform::Color blue = platform::Color::FromBytes(97, 1, 255);
  // Configured with the scene; black in a new palette.
  platform::Color cyan{0, 0, 0, 1};
  platform::Color c10{0, 0, 0, 1};
  platform::Color c11{0, 0, 0, 1};
  platform::Color c12{0, 0, 0, 1};
  platform::Color c13{0, 0, 0, 1};
  platform::Color c14{0, 0, 0, 1};
  platform::Color c15{0, 0, 0, 1};
  platform::Color c16{0, 0, 0, 1};
  platform::Color c17{0, 0, 0, 1};
  platform::Color c18{0, 0, 0, 1};

  // The field of that colour; opaque white for NONE or any other value.
  platform::Color GetColor(ColorCode colorCode) const;
};
