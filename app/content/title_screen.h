#pragma once
// The title screen of the start-up scene and the pictures it shares, drawn from the game's own art.
#include <string>
#include <vector>

#include "board/color_code.h"
#include "platform/scene.h"

namespace content {

// A row of tubes as the board draws them, each full of one colour, the last one's top ball
// lifted above it: the game in one picture (the title screen, the ad card).
void MakeSortedTubes(platform::Transform* parent, const std::string& name, platform::Vec2 centre, float scale,
                     const std::vector<ColorCode>& colours);

void BuildTitleScreen(platform::Transform* canvas);

}  // namespace content
