#pragma once
// The front end of the web page: the engine's frame loop driven by the page's
// requestAnimationFrame, the composed frame handed to a canvas (sized by the page with the
// device pixel ratio, portrait or landscape as the desktop window), pointer and touch events as
// taps and drags, keys, Web Audio, window.open as the browser opener.
//
// One frame (Frame): the clock advanced by the measured time -> Engine::Frame -> a slice of the
// worker jobs (no threads here: platform/worker.h) -> draw what
// changed -> present the changed rectangles. It returns how long the page may wait before the
// next frame: 0 while something moves (the next animation frame), the time to the next timer
// otherwise (at most half a second), so an idle page composes nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace platform::sdl {
class SceneRenderer;
}

namespace platform::web {

class WebApp {
 public:
  WebApp(int width, int height);
  ~WebApp();
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  Engine& engine();
  sdl::SceneRenderer& renderer();

  // One frame at `nowMs` (the page's clock); returns the milliseconds the page may wait.
  double Frame(double nowMs);
  // The canvas's size in device pixels changed.
  void Resize(int width, int height);
  enum class PointerPhase { Down, Move, Up };
  // A pointer at device pixels of the canvas (the first one down is the pointer).
  void Pointer(PointerPhase phase, int pointerId, float x, float y);
  void Key(KeyCode key);
  // The page was hidden (another tab, the phone's home) or shown again.
  void SetHidden(bool hidden);

  // The object a key taps (as the desktop's keyTarget).
  std::function<GameObject*(KeyCode)> keyTarget;

  // Device pixel of a canvas point, and of an object as the input system would tap it.
  Vec2 CanvasToPixels(Vec2 canvas) const;
  bool ObjectToPixels(const GameObject& object, Vec2& pixels) const;
  int width() const { return width_; }
  int height() const { return height_; }

  // The main loop's time for the jobs run in slices, each frame.
  static constexpr double kJobSliceSeconds = 0.004;

  struct FrameTiming {
    double engine = 0, draw = 0, present = 0, total = 0;
    bool composed = false;
  };
  const FrameTiming& lastFrameTiming() const { return timing_; }
  int64_t framesComposed() const { return composed_; }

 private:
  Vec2 ToCanvas(float x, float y) const;

  Engine engine_;  // first: outlives the rest
  std::unique_ptr<sdl::SceneRenderer> renderer_;
  std::vector<uint32_t> frame_;  // 0xAARRGGBB, as composed
  std::vector<uint32_t> rgba_;   // the same pixels as the canvas takes them
  std::vector<int32_t> rects_;
  int width_ = 1, height_ = 1;
  double lastMs_ = -1;
  bool waited_ = false;
  bool hidden_ = false;
  int pointer_ = -1;
  bool keepAwake_ = false;
  FrameTiming timing_;
  int64_t composed_ = 0;
};

}  // namespace platform::web
