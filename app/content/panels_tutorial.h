#pragma once
#include "platform/scene.h"

namespace content {

// panels_tutorial.cpp: the tutorial manager with its boards (hidden); guide texts on `textCanvas`.
platform::GameObject* BuildTutorial(platform::Transform* textCanvas);

}  // namespace content
