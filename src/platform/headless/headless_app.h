#pragma once
// Headless runner: an engine driven by a fixed time step, for tests and tools. Game time and real
// time both advance by the step, so a run is deterministic to the tick.
#include "platform/scene.h"

namespace platform {

class HeadlessApp {
 public:
  static constexpr float kDefaultStep = 1.0f / 60.0f;

  explicit HeadlessApp(float fixedStep = kDefaultStep);
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  Engine& engine() { return engine_; }
  float fixedStep() const { return step_; }
  int64_t framesRun() const { return frames_; }

  // Runs `frames` frames.
  void Step(int frames = 1);
  // Runs as many frames as it takes for `seconds` of real time to pass (at least one for any
  // positive duration); returns the number of frames run.
  int RunFor(double seconds);
  // Runs frames until the engine has no pending work or `maxSeconds` of real time have passed.
  // Returns true when it went idle. Does not run a frame when already idle.
  bool RunUntilIdle(double maxSeconds);

 private:
  Engine engine_;
  float step_;
  int64_t frames_ = 0;
};

}  // namespace platform
