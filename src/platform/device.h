#pragma once
// Device settings the game asks for and the app applies: keep the screen awake, the target
// frame rate, and the screen's size in canvas units.
#include "platform/math.h"

namespace platform {

// Canvas units: the interface is laid out on a 1080 x 1920 reference canvas, origin at its
// centre, y up. A screen of another shape is wider or taller than that in canvas units.
inline constexpr Vec2 kReferenceCanvasSize{1080.0f, 1920.0f};

// The canvas a frame of this size shows. Portrait frames (not wider than tall) show the reference
// canvas, fitted with bars; a landscape frame shows a canvas as tall as the reference and as
// wide as the frame's shape makes it, so the screen is filled and portrait designs keep their
// height.
Vec2 CanvasSizeFor(int frameWidth, int frameHeight);
// Whether a screen of this size (canvas units) is laid out as landscape.
inline bool IsLandscape(Vec2 screen) { return screen.x > screen.y; }

void SetKeepScreenAwake(bool keepAwake);
bool KeepScreenAwake();  // false until set

// Frames per second the app should aim for; -1 (the default) leaves it to the platform.
void SetTargetFrameRate(int framesPerSecond);
int TargetFrameRate();

// Set by the app when the window is made or resized; the reference canvas until then.
void SetScreenSize(Vec2 canvasUnits);
Vec2 ScreenSize();

// Back to the defaults (tests).
void ResetDeviceSettings();

}  // namespace platform
