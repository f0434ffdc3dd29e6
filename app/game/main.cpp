// tubesort: the game in a window.
//
//   tubesort [--data-dir DIR] [--size WxH] [--screenshot PATH [--after SECONDS]] [--frames N]
//            [--script FILE] [--demo [--tubes N]] [--fixed-step SECONDS] [--fps N] [--no-vsync]
//            [--software] [--timing]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_setup.h"
#include "script.h"
#include "platform/data_folder.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/scene_renderer.h"

namespace {

const auto kProcessStart = std::chrono::steady_clock::now();

struct Options {
  std::string dataDir;
  int width = 540;
  int height = 960;
  std::string screenshot;
  double after = 1.5;
  long frames = 0;
  bool demo = false;
  int tubes = 18;
  float fixedStep = 0;
  int fps = 60;
  bool vsync = true;
  bool software = false;
  bool timing = false;
  std::string script;
};

void Usage() {
  std::fprintf(stderr,
               "usage: tubesort [--data-dir DIR] [--size WxH] [--screenshot PATH [--after SECONDS]]\n"
               "                [--frames N] [--script FILE] [--demo [--tubes N]] [--fixed-step SECONDS]\n"
               "                [--fps N] [--no-vsync] [--software] [--timing]\n"
               "script commands: tap NAME | tap tube N | drag NAME DX DY | key K | wait SECONDS |\n"
               "                 screenshot FILE | quit\n");
}

bool ParseSize(const char* text, int& w, int& h) {
  int a = 0, b = 0;
  char x = 0;
  if (std::sscanf(text, "%d%c%d", &a, &x, &b) != 3 || (x != 'x' && x != 'X') || a < 90 || b < 160 || a > 8192 ||
      b > 8192) {
    return false;
  }
  w = a;
  h = b;
  return true;
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--data-dir" && (v = next())) {
      o.dataDir = v;
    } else if (a == "--size" && (v = next())) {
      if (!ParseSize(v, o.width, o.height)) return false;
    } else if (a == "--screenshot" && (v = next())) {
      o.screenshot = v;
    } else if (a == "--after" && (v = next())) {
      o.after = std::atof(v);
    } else if (a == "--frames" && (v = next())) {
      o.frames = std::atol(v);
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--tubes" && (v = next())) {
      o.tubes = std::clamp(std::atoi(v), 3, 18);
    } else if (a == "--fixed-step" && (v = next())) {
      o.fixedStep = static_cast<float>(std::atof(v));
    } else if (a == "--fps" && (v = next())) {
      o.fps = std::max(0, std::atoi(v));
    } else if (a == "--no-vsync") {
      o.vsync = false;
    } else if (a == "--software") {
      o.software = true;
    } else if (a == "--timing") {
      o.timing = true;
    } else if (a == "--script" && (v = next())) {
      o.script = v;
    } else {
      return false;
    }
  }
  return true;
}

long PeakRssKb() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atol(line + 6);
  }
  std::fclose(f);
  return kb;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) {
    Usage();
    return 2;
  }
  if (!o.dataDir.empty()) platform::SetPersistentDataPath(o.dataDir);
  platform::RemoveStaleTempFiles(platform::PersistentDataPath());
  game::Script script;
  if (!o.script.empty()) {
    std::string error;
    const std::optional<std::string> text = platform::ReadWholeFile(o.script);
    if (!text) {
      std::fprintf(stderr, "tubesort: cannot read %s\n", o.script.c_str());
      return 2;
    }
    if (!script.Load(*text, &error)) {
      std::fprintf(stderr, "tubesort: %s: %s\n", o.script.c_str(), error.c_str());
      return 2;
    }
  }
  // Pictures and sounds take some tens of milliseconds: made while the window opens.
  std::vector<std::future<game::PreparedArt>> art = game::StartPreparingArt();
  std::vector<std::future<content::SoundMap>> sounds;
  if (!o.demo) sounds = game::StartPreparingSounds();

  platform::sdl::AppOptions appOptions;
  appOptions.width = o.width;
  appOptions.height = o.height;
  appOptions.vsync = o.vsync;
  appOptions.windowSurface = o.software;
  appOptions.defaultFrameCap = o.fps;
  appOptions.fixedStep = o.fixedStep;
  auto holder = std::make_unique<platform::sdl::SdlApp>(appOptions);
  platform::sdl::SdlApp& app = *holder;
  if (!app.ok()) {
    std::fprintf(stderr, "tubesort: %s\n", app.error().c_str());
    return 1;
  }

  game::SetupOptions setup;
  setup.demo = o.demo;
  setup.demoTubes = o.tubes;
  setup.art = &art;
  setup.sounds = &sounds;
  game::SetUpGame(app, setup);

  std::vector<double> engineMs, drawMs, presentMs, totalMs;
  // The first frame of each scene, after the start.
  std::vector<std::pair<std::string, double>> sceneFirstFrames;
  int lastScene = -2;
  bool shotTaken = false;
  int shotStatus = 0;
  app.afterDraw = [&](platform::sdl::SdlApp& a) {
    script.AfterDraw(a);
    if (const platform::Scene* scene = a.engine().activeScene(); scene != nullptr && scene->buildIndex() != lastScene) {
      lastScene = scene->buildIndex();
      sceneFirstFrames.emplace_back(
          scene->name(), std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count());
    }
    if (o.timing && a.framesDrawn() > 0) {
      const auto& t = a.lastFrameTiming();
      engineMs.push_back(t.engine);
      drawMs.push_back(t.draw);
    }
    if (!o.screenshot.empty() && !shotTaken && platform::Time().realtimeSinceStartup >= o.after) {
      shotTaken = true;
      if (!game::WritePng(o.screenshot, a.CaptureFrame())) shotStatus = 1;
      a.RequestQuit();
    }
  };
  int64_t frames = 0;
  while ((o.frames <= 0 || frames < o.frames) && script.Step(app) && app.RunFrame()) {
    ++frames;
    if (o.timing && frames > 1) {
      presentMs.push_back(app.lastFrameTiming().present);
      totalMs.push_back(app.lastFrameTiming().total);
    }
  }
  app.engine().SendApplicationQuit();

  if (o.timing) {
    const double firstMs =
        std::chrono::duration<double, std::milli>(app.firstPresentTime() - kProcessStart).count();
    const auto& s = app.renderer().stats();
    std::printf("frames %lld\n", static_cast<long long>(frames));
    std::printf("first frame %.1f ms after start\n", firstMs);
    for (const auto& [name, ms] : sceneFirstFrames) std::printf("first frame of scene %s %.1f ms after start\n", name.c_str(), ms);
    std::printf("median frame: engine %.2f ms, draw %.2f ms, present %.2f ms, total %.2f ms\n", Median(engineMs),
                Median(drawMs), Median(presentMs), Median(totalMs));
    std::printf("last frame drew %d sprites, %d trails, %d particles, %d images, %d texts\n", s.sprites, s.trails,
                s.particles, s.images, s.texts);
    std::printf("peak memory %.1f MB\n", static_cast<double>(PeakRssKb()) / 1024.0);
  }
  // The scene goes (the game saves its profile as it does), then the preferences are written.
  holder.reset();
  platform::prefs::Save();
  return shotStatus != 0 || script.failed() ? 1 : 0;
}
