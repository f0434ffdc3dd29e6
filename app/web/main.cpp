// tubesort in the browser: the module the page (web/host.js) starts and drives. The page calls
// tubesort_start once, then tubesort_frame on each animation frame or timer it was asked for,
// and hands over the canvas size, pointer, key and visibility events as they come.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content/game_scene.h"
#include "content/key_targets.h"
#include "content/scene_resources.h"
#include "game/board_demo.h"
#include "platform/data_folder.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/sdl/scene_renderer.h"
#include "content/services.h"
#include "platform/web/web_app.h"
#include "probe.h"
#include "web_setup.h"

#define TUBESORT_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

std::unique_ptr<platform::web::WebApp>& App() {
  static std::unique_ptr<platform::web::WebApp> app;
  return app;
}

}  // namespace

// Starts the game (demoTubes > 0: the busy demo board instead) on a canvas of that many device
// pixels, with the addresses of the remote tuning, the ad placement data and the analytics
// events (empty: the simulators alone). 0 on success.
TUBESORT_EXPORT(tubesort_start)
int tubesort_start(int width, int height, int demoTubes, const char* remoteConfig, size_t remoteConfigLength,
                   const char* adsPlacement, size_t adsPlacementLength, const char* analytics, size_t analyticsLength) {
  if (App()) return 1;
  platform::OpenDataFolder(platform::PersistentDataPath());
  content::ServiceOptions services;
  services.remoteConfigUrl.assign(remoteConfig, remoteConfigLength);
  services.adsPlacementUrl.assign(adsPlacement, adsPlacementLength);
  if (analyticsLength > 0) services.analyticsUrls.emplace_back(analytics, analyticsLength);
  content::InstallServices(services);
  App() = std::make_unique<platform::web::WebApp>(width, height);
  if (!web::SetUpGame(*App(), demoTubes)) return 2;
  return 0;
}

// One frame at the page's time; the milliseconds the page may wait before the next one.
TUBESORT_EXPORT(tubesort_frame) double tubesort_frame(double nowMs) { return App() ? App()->Frame(nowMs) : 500.0; }

TUBESORT_EXPORT(tubesort_resize) void tubesort_resize(int width, int height) {
  if (App()) App()->Resize(width, height);
}

// phase: 0 down, 1 move, 2 up; device pixels of the canvas.
TUBESORT_EXPORT(tubesort_pointer) void tubesort_pointer(int phase, int id, float x, float y) {
  if (!App()) return;
  using Phase = platform::web::WebApp::PointerPhase;
  App()->Pointer(phase == 0 ? Phase::Down : phase == 1 ? Phase::Move : Phase::Up, id, x, y);
}

// A key by the game's key code (characters, 8, 9, 13, 27, 32, arrows 273-276).
TUBESORT_EXPORT(tubesort_key) void tubesort_key(int code) {
  if (App()) App()->Key(static_cast<platform::KeyCode>(code));
}

TUBESORT_EXPORT(tubesort_hidden) void tubesort_hidden(int hidden) {
  if (!App()) return;
  App()->SetHidden(hidden != 0);
  if (hidden != 0) platform::prefs::Save();  // a page may be closed from the background
}

// The frame's timing, for the page's benchmark: engine, draw, present, total (ms), composed.
TUBESORT_EXPORT(tubesort_timing) double tubesort_timing(int which) {
  if (!App()) return 0;
  const auto& t = App()->lastFrameTiming();
  switch (which) {
    case 0: return t.engine;
    case 1: return t.draw;
    case 2: return t.present;
    case 3: return t.total;
    case 4: return t.composed ? 1 : 0;
    default: return static_cast<double>(App()->framesComposed());
  }
}

// Every frame composed whole from now on (the benchmark of a busy screen), or not.
TUBESORT_EXPORT(tubesort_invalidate) void tubesort_invalidate() {
  if (App()) App()->renderer().Invalidate();
}

// What the page's test asks about the game, as JSON text in the module's memory (valid until
// the next call): see probe.h.
TUBESORT_EXPORT(tubesort_probe) const char* tubesort_probe(const char* query, size_t length) {
  static std::string answer;
  answer = App() ? web::Probe(*App(), std::string_view(query, length)) : std::string("{}");
  return answer.c_str();
}
