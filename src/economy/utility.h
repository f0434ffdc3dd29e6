#pragma once
// Scale setters used by the economy's animated displays.
#include "platform/math.h"
#include "platform/scene.h"

struct Utility {
  // Sets the local scale of a scene object to `size`.
  static void SetScale(platform::GameObject& object, platform::Vec3 size) { object.transform().localScale = size; }
  // Sets the local scale of a text (any component, on its object) to `size`.
  static void SetScale(platform::Component& text, platform::Vec3 size) { text.gameObject().transform().localScale = size; }
};
