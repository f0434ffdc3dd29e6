#include "platform/web/web_app.h"

#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "platform/browser.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_imports.h"
#include "platform/worker.h"

namespace platform::web {
namespace {

// 0xAARRGGBB words to the canvas's R, G, B, A bytes, over one rectangle.
void ToCanvasBytes(const uint32_t* from, uint32_t* to, int stride, const sdl::IRect& r) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    const uint32_t* s = from + static_cast<ptrdiff_t>(y) * stride + r.x;
    uint32_t* d = to + static_cast<ptrdiff_t>(y) * stride + r.x;
    for (int x = 0; x < r.w; ++x) {
      const uint32_t p = s[x];
      d[x] = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
    }
  }
}

}  // namespace

WebApp::WebApp(int width, int height) {
  renderer_ = std::make_unique<sdl::SceneRenderer>();
  Resize(width, height);
  SetAudioDevice(std::make_unique<WebAudioDevice>());
  SetBrowserOpener([](const std::string& url) { return web_open_url(url.data(), url.size()) != 0; });
}

WebApp::~WebApp() {
  SetBrowserOpener(nullptr);
  SetAudioDevice(nullptr);
}

Engine& WebApp::engine() { return engine_; }
sdl::SceneRenderer& WebApp::renderer() { return *renderer_; }

void WebApp::Resize(int width, int height) {
  width_ = std::clamp(width, 1, 8192);
  height_ = std::clamp(height, 1, 8192);
  frame_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
  rgba_.assign(frame_.size(), 0);
  renderer_->SetFrameSize(width_, height_);
  SetScreenSize(CanvasSizeFor(width_, height_));  // the game lays itself out again for the new shape
  renderer_->Invalidate();
  Log("Canvas: " + std::to_string(width_) + "x" + std::to_string(height_));
}

double WebApp::Frame(double nowMs) {
  const double start = web_now_ms();
  float dt = 1.0f / 60.0f;
  if (lastMs_ >= 0) {
    dt = static_cast<float>((nowMs - lastMs_) / 1000.0);
    if (waited_ && dt > 2.0f / 60.0f) {
      // After a wait with nothing moving, the clock catches up first (timers stay on time).
      engine_.Frame(std::min(dt - 1.0f / 60.0f, 5.0f));
      dt = 1.0f / 60.0f;
    }
    dt = std::clamp(dt, 0.0f, 0.1f);
  }
  lastMs_ = nowMs;
  const double t0 = web_now_ms();
  engine_.Frame(dt);
  // No threads: the exact searches go on in slices of at most 4 ms a frame.
  const bool working = RunJobSlices(kJobSliceSeconds);
  const double t1 = web_now_ms();
  timing_ = FrameTiming{};
  timing_.engine = t1 - t0;
  if (!hidden_) {
    sdl::Frame frame{frame_.data(), width_, height_, width_};
    renderer_->Draw(frame);
    const double t2 = web_now_ms();
    timing_.draw = t2 - t1;
    const std::vector<sdl::IRect>& dirty = renderer_->dirty();
    if (!dirty.empty()) {
      rects_.clear();
      for (const sdl::IRect& r : dirty) {
        ToCanvasBytes(frame_.data(), rgba_.data(), width_, r);
        rects_.insert(rects_.end(), {r.x, r.y, r.w, r.h});
      }
      web_present(rgba_.data(), width_, height_, rects_.data(), static_cast<int32_t>(dirty.size()));
      timing_.composed = true;
      ++composed_;
    }
    timing_.present = web_now_ms() - t2;
  } else {
    renderer_->Invalidate();
  }
  timing_.total = web_now_ms() - start;
  const double next = engine_.SecondsUntilNextWork();
  waited_ = !(timing_.composed || working || next <= 0);
  if (!waited_) return 0;
  return std::min(next, 0.5) * 1000.0;
}

Vec2 WebApp::ToCanvas(float x, float y) const {
  const sdl::Viewport viewport = sdl::Viewport::Fit(width_, height_);
  Vec2 c = viewport.ToCanvas(x, y);
  c.x = std::clamp(c.x, -viewport.canvas.x * 0.5f, viewport.canvas.x * 0.5f);
  c.y = std::clamp(c.y, -viewport.canvas.y * 0.5f, viewport.canvas.y * 0.5f);
  return c;
}

void WebApp::Pointer(PointerPhase phase, int pointerId, float x, float y) {
  if (phase == PointerPhase::Down) {
    if (pointer_ >= 0 || !sdl::Viewport::Fit(width_, height_).Contains(x, y)) return;  // one at a time; not on a bar
    pointer_ = pointerId;
    Input().QueuePointerDown(ToCanvas(x, y));
    return;
  }
  if (pointerId != pointer_) return;
  if (phase == PointerPhase::Move) {
    Input().QueuePointerMove(ToCanvas(x, y));
  } else {
    pointer_ = -1;
    Input().QueuePointerUp(ToCanvas(x, y));
  }
}

void WebApp::Key(KeyCode key) {
  if (key == KeyCode::None) return;
  Input().QueueKeyDown(key);
  if (keyTarget) {
    if (GameObject* target = keyTarget(key)) Input().TapObject(*target);
  }
}

void WebApp::SetHidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  Log(hidden ? "App: paused" : "App: resumed");
  engine_.SendApplicationPause(hidden);
}

Vec2 WebApp::CanvasToPixels(Vec2 canvas) const {
  const sdl::PointF p = sdl::Viewport::Fit(width_, height_).ToPixels(canvas);
  return {p.x, p.y};
}

bool WebApp::ObjectToPixels(const GameObject& object, Vec2& pixels) const {
  Vec2 canvas;
  if (!Input().ScreenPointOf(object, canvas)) return false;
  pixels = CanvasToPixels(canvas);
  return true;
}

}  // namespace platform::web
