/*
 * Looks up the palette field for a ball colour at the time of the call, so a later change to the
 * palette shows in the next lookup.
 */
#include "board/color_manager.h"

platform::Color ColorManager::GetColor(ColorCode colorCode) const {
  // With no default label, NONE and values outside the enumerators both leave the switch and reach
  // the white below.
  switch (colorCode) {
    case ColorCode::YELLOW: return yellow;
    case ColorCode::PURPLE: return purple;
    case ColorCode::GREEN: return green;
    case ColorCode::RED: return red;
    case ColorCode::LIGHTBLUE: return lightBlue;
    case ColorCode::ORANGE: return orange;
    case ColorCode::PINK: return pink;
    case ColorCode::BLUE: return blue;
    case ColorCode::CYAN: return cyan;
    case ColorCode::C10: return c10;
    case ColorCode::C11: return c11;
    case ColorCode::C12: return c12;
    case ColorCode::C13: return c13;
    case ColorCode::C14: return c14;
    case ColorCode::C15: return c15;
    case ColorCode::C16: return c16;
    case ColorCode::C17: return c17;
    case ColorCode::C18: return c18;
    case ColorCode::NONE: break;
  }
  return {1, 1, 1, 1};
}
