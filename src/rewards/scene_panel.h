#pragma once
// The panels' base class lives beside the scene context.
#include "levels/scene_panel.h"
