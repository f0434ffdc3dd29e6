#pragma once
// Small components that dress the scene content.
#include <functional>

#include "platform/scene.h"
#include "platform/sprite.h"

namespace content {

// Tells the start-up gate, on the splash's first frame, that the splash is done: the gate opens the
// next scene (the game scene) once consent is settled too.
class SplashLoader : public platform::Component {
 public:
  int nextScene = 1;
  void Start() override;
};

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
