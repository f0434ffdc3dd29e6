#include "platform/headless/headless_app.h"

#include <cmath>

#include "platform/log.h"

namespace platform {

HeadlessApp::HeadlessApp(float fixedStep) : step_(fixedStep) {
  if (!(step_ > 0)) {
    LogWarning("HeadlessApp: the time step must be above 0; using 1/60 s");
    step_ = kDefaultStep;
  }
}

void HeadlessApp::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    engine_.Frame(step_);
    ++frames_;
  }
}

int HeadlessApp::RunFor(double seconds) {
  if (!(seconds > 0)) return 0;
  // The epsilon keeps 0.1 s at 1/60 s to exactly 6 frames.
  const int frames = static_cast<int>(std::ceil(seconds / static_cast<double>(step_) - 1e-6));
  Step(frames);
  return frames;
}

bool HeadlessApp::RunUntilIdle(double maxSeconds) {
  const double start = engine_.time().realtimeSinceStartup;
  while (engine_.HasPendingWork()) {
    if (engine_.time().realtimeSinceStartup - start >= maxSeconds - 1e-9) return false;
    Step(1);
  }
  return true;
}

}  // namespace platform
