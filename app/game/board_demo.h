#pragma once
// A busy demo board (tubes, balls in flight with trails, confetti, a HUD) for developing and
// measuring the renderer.
#include "platform/scene.h"

namespace game {
void BuildBoardDemo(platform::Scene& scene, int tubeCount);
}  // namespace game
