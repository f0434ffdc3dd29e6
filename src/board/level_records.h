#pragma once
// The catalogue's level records as plain data: how many tubes, how many colours, and the deal
// (the colours of the filled tubes, bottom first, tube after tube). The board builder, the
// solver's tools and the catalogue file all speak them.
#include <vector>

#include "board/color_code.h"

struct LevelContainers {
  int levelNumber = 0;
  float starsEarned = 0.0f;
  int containerCount = 0;
  int itemCount = 0;
  std::vector<ColorCode> items;
};

struct LevelsData {
  std::vector<LevelContainers> levels;
};
