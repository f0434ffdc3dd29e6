#pragma once
// Small components that dress the scene content.
#include <functional>

#include "platform/scene.h"
#include "platform/sprite.h"

namespace content {

// Plays its burst once and goes away when the particles have fallen.
class ConfettiBurst : public platform::Component {
 public:
  float lifeSeconds = 1.6f;
  void Start() override;
};

// Runs a callback on every frame (animations of the scene content).
class FrameHook : public platform::Component {
 public:
  std::function<void()> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
};

}  // namespace content
