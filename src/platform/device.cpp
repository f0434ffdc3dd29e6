/*
 * Stores the device settings the game requests and works out canvas sizes. The values are only
 * kept here for others to read; nothing is applied to the device.
 */
#include "platform/device.h"

#include <atomic>

namespace platform {
namespace {

struct DeviceState {
  std::atomic<bool> keepAwake{false};
  std::atomic<int> frameRate{-1};
  Vec2 screen = kReferenceCanvasSize;
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

}  // namespace

void SetKeepScreenAwake(bool keepAwake) { State().keepAwake = keepAwake; }
bool KeepScreenAwake() { return State().keepAwake; }
void SetTargetFrameRate(int framesPerSecond) { State().frameRate = framesPerSecond; }
int TargetFrameRate() { return State().frameRate; }

void SetScreenSize(Vec2 canvasUnits) {
  // A size with a zero or negative side is ignored and the previous one stays.
  if (canvasUnits.x > 0 && canvasUnits.y > 0) State().screen = canvasUnits;
}
Vec2 ScreenSize() { return State().screen; }

Vec2 CanvasSizeFor(int frameWidth, int frameHeight) {
  // The height test also guards the division below.
  if (frameWidth <= frameHeight || frameHeight <= 0) return kReferenceCanvasSize;
  const float height = kReferenceCanvasSize.y;
  // A 1920 x 1080 frame gives 1920 * 1920 / 1080, about 3413 wide and 1920 tall.
  return {height * static_cast<float>(frameWidth) / static_cast<float>(frameHeight), height};
}

void ResetDeviceSettings() {
  DeviceState& s = State();
  s.keepAwake = false;
  s.frameRate = -1;
  s.screen = kReferenceCanvasSize;
}

}  // namespace platform
