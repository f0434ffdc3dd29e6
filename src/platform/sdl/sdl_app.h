#pragma once
// The real front end: an SDL2 window (portrait or landscape), the engine's frame loop on measured time, the
// scene drawn every frame, mouse / touch / keys turned into engine input, SDL audio mixed by the game, and
// the app's pause / resume / quit notices.
//
// A portrait window shows the reference canvas (1080 x 1920) fitted with its aspect kept (bars
// fill the rest); a landscape window shows a canvas 1920 units tall and as wide as the window's
// shape (CanvasSizeFor), so the screen's size in canvas units (ScreenSize) follows the window
// and the game lays itself out again when it changes. A press outside the canvas is clamped to
// its edge; a drag under way follows the pointer past the edges (the mouse is captured), so a
// scroll or a slider goes as far as the pointer did.
//
// One frame (RunFrame): window and input events -> Engine::Frame(measured time) -> draw what
// changed -> afterDraw hook (the frame can be captured there) -> present what changed -> wait:
// for the frame cap while something moves, else (measured time only) asleep until the next
// event or timer.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace platform::sdl {

class SceneRenderer;

struct AppOptions {
  int width = 540;  // window size in pixels
  int height = 960;
  std::string title = "Tube Sort";
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;  // no window shown (benchmarks)
  bool audio = true;    // false: keep the silent headless device
  // Show frames through the window's surface even where an accelerated renderer exists (as
  // SDL_RENDER_DRIVER=software does); no vsync then, the frame cap paces the loop.
  bool windowSurface = false;
  // Frames per second when the game asks for none (TargetFrameRate() -1); 0: no cap.
  int defaultFrameCap = 60;
  // > 0: every frame advances the clock by this much instead of the measured time (tests).
  float fixedStep = 0;
  // No frame cap at all, whatever the game asks for (tests, benchmarks).
  bool uncapped = false;
  // Every frame composed and shown whole, changed or not (measuring what a screen costs).
  bool composeWhole = false;
};

class SdlApp {
 public:
  explicit SdlApp(AppOptions options = {});
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  // Whether the window and its renderer are up; error() says why not.
  bool ok() const;
  const std::string& error() const;

  Engine& engine();
  SceneRenderer& renderer();

  // One frame; false once the app should end (window closed, RequestQuit).
  bool RunFrame();
  // Frames until the app should end or `maxFrames` (> 0) have run; returns the frames run.
  int64_t Run(int64_t maxFrames = 0);
  void RequestQuit();
  bool quitRequested() const;

  // Called between drawing and presenting every frame.
  std::function<void(SdlApp&)> afterDraw;
  // The object a key taps (through the input system's tap path), or nullptr: number keys for
  // tubes, U / H / Escape for the game's buttons. The key itself always reaches the input
  // system as a key-down too.
  std::function<GameObject*(KeyCode)> keyTarget;

  // The frame just drawn (valid inside afterDraw): window pixels, RGBA rows top to bottom.
  Picture CaptureFrame() const;

  // Window pixel of a canvas point, and of a world point through Camera::main() (false when
  // there is no camera).
  Vec2 CanvasToWindow(Vec2 canvas) const;
  bool WorldToWindow(Vec3 world, Vec2& windowPoint) const;
  // Window pixel of an object as the input system would tap it (interface or world).
  bool ObjectToWindow(const GameObject& object, Vec2& windowPoint) const;
  int windowWidth() const;
  int windowHeight() const;
  void SetWindowSize(int width, int height);
  // From the next frame on, every frame advances the clock by this much (0: the measured time).
  void SetFixedStep(float seconds);
  void SetWindowIcon(const Picture& icon);
  // The X11 window id (0 elsewhere), for tools that send real input events.
  unsigned long NativeWindowId() const;

  // Queues SDL events as the window system would deliver them (handled in the next frame, like
  // any input): a left click (down and up) at a window point, a key press and release.
  void InjectClick(Vec2 windowPoint);
  enum class PointerPhase { Down, Move, Up };
  void InjectPointer(PointerPhase phase, Vec2 windowPoint);
  void InjectKey(KeyCode key);

  // Whether sound goes to a real device (else the silent headless one).
  bool hasSound() const;
  // Whether the app is paused (minimised or without focus).
  bool paused() const;

  // Timing of the last frame, milliseconds.
  struct FrameTiming {
    double engine = 0;      // Engine::Frame
    double draw = 0;        // building the frame
    double present = 0;     // showing it
    double total = 0;       // whole RunFrame without the cap's wait
    bool composed = false;  // something changed and was drawn and shown
  };
  const FrameTiming& lastFrameTiming() const;
  // Frames in which something changed and was composed.
  int64_t framesDrawn() const;
  // How frames reach the screen and why that way, e.g. "window surface (renderer opengl draws
  // on the processor: llvmpipe)".
  const std::string& presentPath() const;
  // When the first frame was shown (steady clock), or the epoch when none was yet.
  std::chrono::steady_clock::time_point firstPresentTime() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::sdl
