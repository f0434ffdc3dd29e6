#pragma once
// The title screen of the start-up scene, drawn from the game's own pictures.
#include "platform/scene.h"

namespace content {

void BuildTitleScreen(platform::Transform* canvas);

}  // namespace content
