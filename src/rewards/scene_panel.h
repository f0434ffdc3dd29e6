#pragma once
// The panels' base class lives beside the scene context.
#include "flow/scene_panel.h"
