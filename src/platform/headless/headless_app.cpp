#include "platform/headless/headless_app.h"

#include <algorithm>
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
  // Within a microsecond counts as reached, as for waits: 2 s at 0.02f (a hair below 0.02) is
  // 100 frames.
  const int frames = std::max(1, static_cast<int>(std::ceil((seconds - 1e-6) / static_cast<double>(step_))));
  Step(frames);
  return frames;
}

bool HeadlessApp::RunUntilIdle(double maxSeconds) {
  const double start = engine_.time().realtimeSinceStartup;
  while (engine_.HasPendingWork()) {
    if (engine_.time().realtimeSinceStartup - start >= maxSeconds - 1e-6) return false;
    Step(1);
  }
  return true;
}

}  // namespace platform
