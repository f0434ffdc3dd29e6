#include "platform/sdl/sdl_app.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/browser.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/raster.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sprite.h"

#if defined(TUBESORT_SANITIZE)
// libdbus, which SDL's video start-up brings in on Linux, keeps a buffer to the end on purpose.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace platform::sdl {

// sdl_native.cpp: kept apart because the window system's headers define macros (None, ...).
unsigned long NativeWindowOf(SDL_Window* window);

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

KeyCode ToKeyCode(SDL_Keycode k) {
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>('0' + (k - SDLK_0));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<KeyCode>('1' + (k - SDLK_KP_1));
  if (k == SDLK_KP_0) return KeyCode::Alpha0;
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>('a' + (k - SDLK_a));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    default: return KeyCode::None;
  }
}

// The OpenGL renderer's own name for what draws (GL_RENDERER), when the renderer is an OpenGL one
// and its context is current.
std::string RasterizerName(const SDL_RendererInfo& info) {
  const std::string name = info.name != nullptr ? info.name : "";
  if (name.rfind("opengl", 0) != 0) return "";
  using GetString = const unsigned char* (*)(unsigned int);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (get == nullptr) return "";
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* text = get(kGlRenderer);
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// The rasterizer that makes a renderer draw on the processor (SDL's own, Mesa's llvmpipe,
// softpipe or swrast), or nullptr for one that draws on a graphics processor.
const char* SoftwareRasterizer(const SDL_RendererInfo& info, const std::string& rasterizer) {
  if ((info.flags & SDL_RENDERER_SOFTWARE) != 0 || (info.name != nullptr && SDL_strcasecmp(info.name, "software") == 0)) {
    return "SDL's software renderer";
  }
  for (const char* cpu : {"llvmpipe", "softpipe", "swrast"}) {
    if (SDL_strcasestr(rasterizer.c_str(), cpu) != nullptr) return cpu;
  }
  return nullptr;
}

}  // namespace

struct SdlApp::Impl {
  explicit Impl(AppOptions o) : options(std::move(o)) {}

  AppOptions options;
  Engine engine;  // first: outlives everything below
  SDL_Window* window = nullptr;
  // Presenting: straight into the window's surface (software), or through a streaming
  // texture of an accelerated renderer (vsync).
  SDL_Renderer* sdlRenderer = nullptr;
  // Recreated by Present whenever the frame size differs from streamingWidth and streamingHeight.
  SDL_Texture* streaming = nullptr;
  int streamingWidth = 0, streamingHeight = 0;
  std::vector<uint32_t> buffer;  // the frame when it is not the window surface's memory
  SDL_Surface* surface = nullptr;
  Frame frame;  // valid from drawing to presenting
  std::unique_ptr<SceneRenderer> renderer;
  bool sdlStarted = false;
  bool sound = false;
  std::string error;

  bool quit = false;
  bool minimized = false;
  bool focused = true;
  bool pausedSent = false;
  bool pointerDown = false;
  SDL_FingerID finger = 0;
  bool fingerDown = false;
  bool keepAwakeApplied = false;
  bool vsyncOn = false;
  std::string presentPath;            // how frames are shown, and why
  bool drewLast = false;              // the last frame composed something
  bool idleWaited = false;            // the last frame ended sleeping until an event or a timer
  bool stepOnly = false;              // the last frame composed only what its tweens' steps moved
  Clock::time_point lastQuietLook{};  // the last frame that composed nothing

  // The zero time point means that no frame has run yet; RunFrame then takes a step of 1/60 s.
  Clock::time_point lastFrame{};
  Clock::time_point frameStart{};
  Clock::time_point firstPresent{};
  FrameTiming timing;
  int64_t framesDrawn = 0;

  void Start();
  void Stop();
  void FrameSize(int& w, int& h) const;
  bool BeginFrame();
  void Present();
  void HandleEvent(const SDL_Event& e, SdlApp& app);
  void UpdatePause();
  void ApplyDeviceSettings();
  // `clamped`: kept on the canvas (a press); a drag under way goes on past its edges.
  Vec2 ToCanvas(float x, float y, bool clamped = true) const;
  bool InCanvas(float x, float y) const;
  void WaitForFrameCap();
  void WaitWhileIdle();
};

void SdlApp::Impl::Start() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches come as touches only
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");  // the game decides (device.h)
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The window surface is the shared-memory image itself; without this SDL may put an OpenGL
  // texture behind it (slower, and ~80 MB of drivers on a machine without a GPU).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The game reads keys, never composed text: Xlib's compose table (thousands of lines parsed
  // while SDL opens its input method) is left empty for this start, and the variable is put
  // back for what the game launches (a browser).
  const bool composeSet = SDL_getenv("XCOMPOSEFILE") != nullptr;
  if (!composeSet) setenv("XCOMPOSEFILE", "/dev/null", 1);
  const int started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
  if (!composeSet) unsetenv("XCOMPOSEFILE");
  if (started != 0) {
    error = std::string("SDL did not start: ") + SDL_GetError();
    LogError(error);
    return;
  }
  sdlStarted = true;
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, options.width),
                            std::max(1, options.height), flags);
  if (window == nullptr) {
    error = std::string("No window: ") + SDL_GetError();
    LogError(error);
    return;
  }
  SDL_SetWindowMinimumSize(window, 180, 320);

  // The frame is composed on the CPU either way; an accelerated renderer only shows it (and
  // gives vsync). SDL_RENDER_DRIVER=software asks for the window surface, and so does a
  // renderer that rasterizes on the CPU itself: it would draw the whole frame again each time.
  const char* driver = SDL_getenv("SDL_RENDER_DRIVER");
  const bool software = options.windowSurface || (driver != nullptr && SDL_strcasecmp(driver, "software") == 0);
  if (options.windowSurface) {
    presentPath = "window surface (asked for)";
  } else if (software) {
    presentPath = "window surface (SDL_RENDER_DRIVER=software)";
  } else {
    Uint32 rflags = SDL_RENDERER_ACCELERATED;
    if (options.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
    sdlRenderer = SDL_CreateRenderer(window, -1, rflags);
    if (sdlRenderer == nullptr) {
      presentPath = std::string("window surface (no accelerated renderer: ") + SDL_GetError() + ")";
    } else {
      SDL_RendererInfo info{};
      SDL_GetRendererInfo(sdlRenderer, &info);
      const std::string rasterizer = RasterizerName(info);
      if (const char* cpu = SoftwareRasterizer(info, rasterizer)) {
        presentPath = std::string("window surface (renderer ") + info.name + " draws on the processor: " + cpu + ")";
        SDL_DestroyRenderer(sdlRenderer);
        sdlRenderer = nullptr;
      } else {
        vsyncOn = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        presentPath = std::string("renderer ") + info.name + (rasterizer.empty() ? "" : " (" + rasterizer + ")") +
                      (vsyncOn ? ", vsync" : "") + ", changed tiles uploaded";
      }
    }
  }
  if (sdlRenderer == nullptr) {
    surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) {
      error = std::string("No window surface: ") + SDL_GetError();
      LogError(error);
      return;
    }
  }
  renderer = std::make_unique<SceneRenderer>();
  int w = 0, h = 0;
  FrameSize(w, h);
  renderer->SetFrameSize(w, h);
  SetScreenSize(CanvasSizeFor(w, h));
  Log("Window: " + std::to_string(w) + "x" + std::to_string(h) + ", " + presentPath);

  if (options.audio) {
    if (std::unique_ptr<MixerAudioDevice> device = MixerAudioDevice::Open()) {
      SetAudioDevice(std::move(device));
      sound = true;
    }
  }
  SDL_EnableScreenSaver();  // until the game asks to keep the screen awake
  keepAwakeApplied = false;
}

// Size in pixels of what gets presented, not in window points. Both values start at 1 and are kept
// at 1 or more, so callers can divide by them even when there is no window or SDL reports 0.
void SdlApp::Impl::FrameSize(int& w, int& h) const {
  w = 1;
  h = 1;
  if (sdlRenderer != nullptr) {
    SDL_GetRendererOutputSize(sdlRenderer, &w, &h);
  } else if (window != nullptr) {
    SDL_GetWindowSizeInPixels(window, &w, &h);
  }
  w = std::max(1, w);
  h = std::max(1, h);
}

// Chooses the memory that Draw writes to. With an accelerated renderer it is buffer; otherwise it
// is the window surface itself if its pixel layout fits, or buffer again with a conversion in
// Present. Returns false when there is no surface, and the frame is then skipped.
bool SdlApp::Impl::BeginFrame() {
  int w = 0, h = 0;
  FrameSize(w, h);
  if (sdlRenderer == nullptr) {
    surface = SDL_GetWindowSurface(window);  // a new one after a resize
    if (surface == nullptr) return false;
    const Uint32 format = surface->format->format;
    // The renderer writes 32-bit pixels and counts its stride in pixels, so the surface is used
    // directly only with a matching format and a pitch that divides by 4. A pitch of 2160 bytes
    // becomes a stride of 540.
    const bool direct = (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) &&
                        surface->format->BytesPerPixel == 4 && surface->pitch % 4 == 0;
    if (direct) {
      // The lock is held through Draw and afterDraw until Present releases it.
      if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
      frame = Frame{static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4};
      return true;
    }
    // The surface's own size is used here, because Present converts the whole buffer into it row
    // for row.
    w = surface->w;
    h = surface->h;
  }
  // With an unchanged size the vector keeps its memory, so the renderer recognises the frame it
  // drew last time and composes only the differences.
  buffer.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  frame = Frame{buffer.data(), w, h, w};
  return true;
}

void SdlApp::Impl::Present() {
  const std::vector<IRect>& dirty = renderer->dirty();
  if (sdlRenderer == nullptr) {
    if (frame.pixels != buffer.data()) {
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    } else if (!dirty.empty()) {
      SDL_ConvertPixels(frame.width, frame.height, SDL_PIXELFORMAT_ARGB8888, frame.pixels, frame.stride * 4,
                        surface->format->format, surface->pixels, surface->pitch);
    }
    if (dirty.empty()) return;
    std::vector<SDL_Rect> rects;
    rects.reserve(dirty.size());
    for (const IRect& r : dirty) rects.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
    SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
    return;
  }
  bool whole = false;
  if (streaming == nullptr || streamingWidth != frame.width || streamingHeight != frame.height) {
    if (streaming != nullptr) SDL_DestroyTexture(streaming);
    streaming = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
    streamingWidth = frame.width;
    streamingHeight = frame.height;
    whole = true;
  }
  if (streaming == nullptr) return;
  if (dirty.empty() && !whole) return;
  if (whole) {
    SDL_UpdateTexture(streaming, nullptr, frame.pixels, frame.stride * 4);
  } else {
    for (const IRect& r : dirty) {
      const SDL_Rect rect{r.x, r.y, r.w, r.h};
      SDL_UpdateTexture(streaming, &rect, frame.row(r.y) + r.x, frame.stride * 4);
    }
  }
  SDL_RenderCopy(sdlRenderer, streaming, nullptr, nullptr);
  SDL_RenderPresent(sdlRenderer);
}

// Releases things in dependency order: the texture before the SDL renderer that owns it, that
// renderer before its window, SDL last. It copes with a start that stopped halfway, and as handles
// are nulled a second call finds nothing to release.
void SdlApp::Impl::Stop() {
  if (sound) {
    SetAudioDevice(nullptr);  // back to the silent device; the mixer closes here
    sound = false;
  }
  renderer.reset();
  if (streaming != nullptr) SDL_DestroyTexture(streaming);
  streaming = nullptr;
  if (sdlRenderer != nullptr) SDL_DestroyRenderer(sdlRenderer);
  sdlRenderer = nullptr;
  if (window != nullptr) SDL_DestroyWindow(window);
  window = nullptr;
  if (sdlStarted) SDL_Quit();
  sdlStarted = false;
}

Vec2 SdlApp::Impl::ToCanvas(float x, float y, bool clamped) const {
  // Mouse coordinates are window points; the renderer may have more pixels (high density).
  int ww = 1, wh = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  FrameSize(pw, ph);
  const float px = x * static_cast<float>(pw) / static_cast<float>(std::max(1, ww));
  const float py = y * static_cast<float>(ph) / static_cast<float>(std::max(1, wh));
  const Viewport viewport = Viewport::Fit(pw, ph);
  Vec2 c = viewport.ToCanvas(px, py);
  if (!clamped) return c;
  c.x = std::clamp(c.x, -viewport.canvas.x * 0.5f, viewport.canvas.x * 0.5f);
  c.y = std::clamp(c.y, -viewport.canvas.y * 0.5f, viewport.canvas.y * 0.5f);
  return c;
}

bool SdlApp::Impl::InCanvas(float x, float y) const {
  int ww = 1, wh = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  FrameSize(pw, ph);
  return Viewport::Fit(pw, ph).Contains(x * static_cast<float>(pw) / static_cast<float>(std::max(1, ww)),
                                        y * static_cast<float>(ph) / static_cast<float>(std::max(1, wh)));
}

// Minimising and losing focus often come together; combining both flags and comparing with
// pausedSent gives the engine one pause, and one resume once neither holds.
void SdlApp::Impl::UpdatePause() {
  const bool shouldPause = minimized || !focused;
  if (shouldPause == pausedSent) return;
  pausedSent = shouldPause;
  Log(shouldPause ? "App: paused" : "App: resumed");
  engine.SendApplicationPause(shouldPause);
}

void SdlApp::Impl::HandleEvent(const SDL_Event& e, SdlApp& app) {
  switch (e.type) {
    case SDL_QUIT: quit = true; break;
    case SDL_APP_WILLENTERBACKGROUND:
      minimized = true;
      UpdatePause();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      minimized = false;
      UpdatePause();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          int w = 0, h = 0;
          FrameSize(w, h);
          renderer->SetFrameSize(w, h);
          SetScreenSize(CanvasSizeFor(w, h));  // the game lays itself out again for the new shape
          renderer->Invalidate();
          break;
        }
        case SDL_WINDOWEVENT_EXPOSED: renderer->Invalidate(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimized = true;
          UpdatePause();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          renderer->Invalidate();
          minimized = false;
          UpdatePause();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused = false;
          UpdatePause();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused = true;
          UpdatePause();
          break;
        case SDL_WINDOWEVENT_CLOSE: quit = true; break;
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown) break;
      if (!InCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y))) break;  // on a bar
      pointerDown = true;
      Input().QueuePointerDown(ToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !pointerDown) break;
      Input().QueuePointerMove(ToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), false));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !pointerDown) break;
      pointerDown = false;
      Input().QueuePointerUp(ToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y), false));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // One finger at a time: the first one down is the pointer.
      if (e.type == SDL_FINGERDOWN) {
        if (fingerDown || pointerDown) break;
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        if (!InCanvas(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh))) break;
        fingerDown = true;
        finger = e.tfinger.fingerId;
      } else if (!fingerDown || e.tfinger.fingerId != finger) {
        break;
      }
      int ww = 1, wh = 1;
      SDL_GetWindowSize(window, &ww, &wh);
      const Vec2 at = ToCanvas(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
      if (e.type == SDL_FINGERDOWN) {
        Input().QueuePointerDown(at);
      } else if (e.type == SDL_FINGERMOTION) {
        Input().QueuePointerMove(at);
      } else {
        fingerDown = false;
        Input().QueuePointerUp(at);
      }
      break;
    }
    case SDL_KEYDOWN: {
      if (e.key.repeat != 0) break;
      const KeyCode key = ToKeyCode(e.key.keysym.sym);
      if (key == KeyCode::None) break;
      Input().QueueKeyDown(key);
      if (app.keyTarget) {
        if (GameObject* target = app.keyTarget(key)) Input().TapObject(*target);
      }
      break;
    }
    default: break;
  }
}

// Called every frame, but SDL is only told when the game's wish differs from what was last
// applied.
void SdlApp::Impl::ApplyDeviceSettings() {
  const bool awake = KeepScreenAwake();
  if (awake != keepAwakeApplied) {
    keepAwakeApplied = awake;
    if (awake) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
  }
}

void SdlApp::Impl::WaitForFrameCap() {
  if (options.uncapped) return;
  const int target = TargetFrameRate() > 0 ? TargetFrameRate() : options.defaultFrameCap;
  int fps = target;
  if (minimized) fps = fps > 0 ? std::min(fps, 15) : 15;  // nothing to show: stay light
  if (fps <= 0) return;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  // A sleep to the moment: spinning through the last millisecond costs 6% of a core at 60 fps.
  std::this_thread::sleep_until(frameStart + period);
}

// The longest sleep with nothing moving, and the longest run of frames that compose only tween
// steps without a frame between them that looks whether per-frame updates change the screen.
constexpr double kLongestSleep = 0.5;

void SdlApp::Impl::WaitWhileIdle() {
  idleWaited = false;
  if (options.uncapped || options.fixedStep > 0 || quit) {
    WaitForFrameCap();
    return;
  }
  const double next = engine.SecondsUntilNextWork();
  if ((drewLast && !stepOnly) || next <= 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
    WaitForFrameCap();
    return;
  }
  // Nothing moves (or only stepped tweens did, which say when they step next): sleep until an
  // event or the next timer. Per-frame updates that change the screen on their own (a clock
  // text) are looked at twice a second.
  const double seconds = std::min(next, kLongestSleep);
  idleWaited = true;
  SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(std::ceil(seconds * 1000.0))));
}

// ---- SdlApp ----

SdlApp::SdlApp(AppOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {
  // A failed start does not throw; callers find out through ok() and error().
  impl_->Start();
  SetBrowserOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
}

SdlApp::~SdlApp() {
  // The opener calls into SDL, so it is taken away before Stop shuts SDL down. The engine is
  // destroyed later still, together with impl_.
  SetBrowserOpener(nullptr);
  impl_->Stop();
}

bool SdlApp::ok() const { return impl_->renderer != nullptr; }
const std::string& SdlApp::error() const { return impl_->error; }
Engine& SdlApp::engine() { return impl_->engine; }
SceneRenderer& SdlApp::renderer() { return *impl_->renderer; }
void SdlApp::RequestQuit() { impl_->quit = true; }
bool SdlApp::quitRequested() const { return impl_->quit; }
bool SdlApp::hasSound() const { return impl_->sound; }
bool SdlApp::paused() const { return impl_->pausedSent; }
const SdlApp::FrameTiming& SdlApp::lastFrameTiming() const { return impl_->timing; }
const std::string& SdlApp::presentPath() const { return impl_->presentPath; }
int64_t SdlApp::framesDrawn() const { return impl_->framesDrawn; }
std::chrono::steady_clock::time_point SdlApp::firstPresentTime() const { return impl_->firstPresent; }

bool SdlApp::RunFrame() {
  Impl& m = *impl_;
  if (!ok()) return false;
  m.frameStart = Clock::now();
  // A frame woken from rest, running no game code but its updates and systems (no event, task,
  // delayed or posted call), changes the screen only by what its tweens' steps moved, as long as
  // a frame of the same rest lately composed nothing: updates then do not change the screen on
  // their own, and the loop need not run a frame more to look.
  const bool fromRest = m.idleWaited;
  const uint64_t callsBefore = m.engine.CallsRun();
  bool events = false;
  float dt = 0;
  if (m.options.fixedStep > 0) {
    dt = m.options.fixedStep;
  } else if (m.lastFrame != Clock::time_point{}) {
    dt = static_cast<float>(std::chrono::duration<double>(m.frameStart - m.lastFrame).count());
    if (m.idleWaited && dt > 2.0f / 60.0f) {
      // After a sleep with nothing moving, the clock catches up first (timers stay on time);
      // what the waking event starts then runs from an ordinary frame step.
      const float sleep = std::min(dt - 1.0f / 60.0f, 5.0f);
      m.engine.Frame(sleep);
      dt = 1.0f / 60.0f;
    }
    dt = std::clamp(dt, 0.0f, 0.1f);  // a stall (a drag of the window, a breakpoint) is not game time
  } else {
    dt = 1.0f / 60.0f;
  }
  m.lastFrame = m.frameStart;

  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    events = true;
    m.HandleEvent(e, *this);
  }
  if (m.quit) return false;
  m.ApplyDeviceSettings();

  const Clock::time_point t0 = Clock::now();
  m.engine.Frame(dt);
  const Clock::time_point t1 = Clock::now();
  m.timing.engine = Ms(t1 - t0);
  m.timing.draw = 0;
  m.timing.present = 0;
  m.drewLast = false;
  if ((!m.minimized || m.options.hidden) && m.BeginFrame()) {
    if (m.options.composeWhole) m.renderer->Invalidate();
    m.renderer->Draw(m.frame);
    m.drewLast = !m.renderer->dirty().empty();
    const Clock::time_point t2 = Clock::now();
    m.timing.draw = Ms(t2 - t1);
    if (afterDraw) afterDraw(*this);
    const Clock::time_point t3 = Clock::now();
    m.Present();
    m.frame = Frame{};
    const Clock::time_point t4 = Clock::now();
    m.timing.present = Ms(t4 - t3);
    if (m.framesDrawn == 0) m.firstPresent = t4;
    if (m.drewLast) ++m.framesDrawn;
  } else {
    m.renderer->Invalidate();
  }
  if (!m.drewLast) m.lastQuietLook = m.frameStart;
  m.stepOnly = m.drewLast && fromRest && !events && m.engine.CallsRun() == callsBefore &&
               std::chrono::duration<double>(m.frameStart - m.lastQuietLook).count() < kLongestSleep;
  m.timing.composed = m.drewLast;
  m.timing.total = Ms(Clock::now() - m.frameStart);
  m.WaitWhileIdle();
  return !m.quit;
}

// A maxFrames of 0 or less runs until RunFrame returns false. The frame that ends the loop that
// way is not counted.
int64_t SdlApp::Run(int64_t maxFrames) {
  int64_t frames = 0;
  while ((maxFrames <= 0 || frames < maxFrames) && RunFrame()) ++frames;
  return frames;
}

// Gives an empty picture outside the span from BeginFrame to the end of Present, so it is meant to
// be called from afterDraw.
Picture SdlApp::CaptureFrame() const {
  if (impl_->frame.pixels == nullptr) return Picture{};
  return ToPicture(impl_->frame);
}

// The reverse of Impl::ToCanvas, without the clamp: a canvas point outside the visible area gives
// a window point outside it too.
Vec2 SdlApp::CanvasToWindow(Vec2 canvas) const {
  int ww = 1, wh = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  impl_->FrameSize(pw, ph);
  const PointF px = Viewport::Fit(pw, ph).ToPixels(canvas);  // frame pixels back to window points
  return {px.x * static_cast<float>(ww) / static_cast<float>(std::max(1, pw)),
          px.y * static_cast<float>(wh) / static_cast<float>(std::max(1, ph))};
}

// Leaves windowPoint untouched and returns false when there is no main camera.
bool SdlApp::WorldToWindow(Vec3 world, Vec2& windowPoint) const {
  const Camera* camera = Camera::main();
  if (camera == nullptr) return false;
  windowPoint = CanvasToWindow(camera->WorldToScreen(world));
  return true;
}

bool SdlApp::ObjectToWindow(const GameObject& object, Vec2& windowPoint) const {
  Vec2 canvas;
  if (!Input().ScreenPointOf(object, canvas)) return false;
  windowPoint = CanvasToWindow(canvas);
  return true;
}

// In window points, the unit of mouse events and of InjectPointer, not in frame pixels; 0 without
// a window.
int SdlApp::windowWidth() const {
  int w = 0, h = 0;
  if (impl_->window != nullptr) SDL_GetWindowSize(impl_->window, &w, &h);
  return w;
}

int SdlApp::windowHeight() const {
  int w = 0, h = 0;
  if (impl_->window != nullptr) SDL_GetWindowSize(impl_->window, &w, &h);
  return h;
}

void SdlApp::SetFixedStep(float seconds) { impl_->options.fixedStep = seconds > 0 ? seconds : 0; }

void SdlApp::SetWindowSize(int width, int height) {
  if (impl_->window == nullptr) return;
  SDL_SetWindowSize(impl_->window, width, height);
  // The size SDL reports right after the call is applied at once, so code running before the next
  // event poll already sees it. A size event that follows applies it again and invalidates the
  // renderer.
  int w = 0, h = 0;
  impl_->FrameSize(w, h);
  impl_->renderer->SetFrameSize(w, h);
  SetScreenSize(CanvasSizeFor(w, h));
}

void SdlApp::SetWindowIcon(const Picture& icon) {
  if (impl_->window == nullptr || icon.width <= 0 || icon.height <= 0 ||
      icon.rgba.size() < static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height) * 4) {
    return;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.width, icon.height, 32,
                                                            icon.width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(impl_->window, surface);
  SDL_FreeSurface(surface);
}

// Both events are queued here and handled by the next RunFrame, so the press and release reach the
// input within the same poll.
void SdlApp::InjectClick(Vec2 windowPoint) {
  InjectPointer(PointerPhase::Down, windowPoint);
  InjectPointer(PointerPhase::Up, windowPoint);
}

// Builds a mouse event in window points. As it passes through HandleEvent, a press on a bar is
// dropped and a move counts only after a press. The device id stays 0 from the initialiser, so it
// is not mistaken for SDL's touch mouse.
void SdlApp::InjectPointer(PointerPhase phase, Vec2 windowPoint) {
  if (impl_->window == nullptr) return;
  SDL_Event e{};
  const Sint32 x = static_cast<Sint32>(std::lround(windowPoint.x));
  const Sint32 y = static_cast<Sint32>(std::lround(windowPoint.y));
  if (phase == PointerPhase::Move) {
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(impl_->window);
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.type = phase == PointerPhase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(impl_->window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = phase == PointerPhase::Down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

void SdlApp::InjectKey(KeyCode key) {
  SDL_Keycode sym = SDLK_UNKNOWN;
  const int k = static_cast<int>(key);
  if ((k >= '0' && k <= '9') || (k >= 'a' && k <= 'z') || k == ' ' || k == '\r' || k == '\b' || k == '\t' || k == 27) {
    sym = static_cast<SDL_Keycode>(k);  // SDL keycodes of these keys are their characters
  }
  switch (key) {
    case KeyCode::UpArrow: sym = SDLK_UP; break;
    case KeyCode::DownArrow: sym = SDLK_DOWN; break;
    case KeyCode::LeftArrow: sym = SDLK_LEFT; break;
    case KeyCode::RightArrow: sym = SDLK_RIGHT; break;
    default: break;
  }
  if (sym == SDLK_UNKNOWN) return;
  for (Uint32 type : {static_cast<Uint32>(SDL_KEYDOWN), static_cast<Uint32>(SDL_KEYUP)}) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = impl_->window != nullptr ? SDL_GetWindowID(impl_->window) : 0;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    SDL_PushEvent(&e);
  }
}

unsigned long SdlApp::NativeWindowId() const { return NativeWindowOf(impl_->window); }

}  // namespace platform::sdl
