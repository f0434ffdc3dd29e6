// tubesort: the game in a window.
//
//   tubesort --help lists the options.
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

#include "cli/cli.h"
#include "cli/service_options.h"
#include "content/game_scene.h"
#include "board/levels_data.h"
#include "solver/level_writer.h"
#include "game_setup.h"
#include "script.h"
#include "platform/data_folder.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/worker.h"
#include "content/services.h"
#include "platform/sdl/desktop_notifications.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/scene_renderer.h"

namespace {

// Set during static initialisation, before main runs, so the start-up times printed by --timing
// include option parsing and window creation. A steady clock is not disturbed by changes to the
// system time.
const auto kProcessStart = std::chrono::steady_clock::now();

struct Options {
  std::string dataDir;
  int width = 540;
  int height = 960;
  std::string screenshot;
  double after = 1.5;
  long frames = 0;
  double seconds = 0;
  bool demo = false;
  int tubes = 18;
  float fixedStep = 0;
  int fps = 60;
  bool vsync = true;
  bool software = false;
  bool timing = false;
  bool redraw = false;
  std::string script;
  std::string catalogue;
  bool randomize = false;
  int levelWriterTarget = 0;
  std::string remoteConfigUrl;
  std::vector<std::string> simAds;
  std::string adsPlacementUrl;
  std::vector<std::string> analyticsUrls;
  std::vector<std::string> simStore;
  std::vector<std::string> simReview;
};

// The options, one a line: name, what it sets, the check of its value.
int ParseOptions(int argc, char** argv, Options& o) {
  CLI::App cli(
      "tubesort: the game in a window. Keys: 1-9 and 0 tap tubes 1-10, U undo, H hint, Tab and the\n"
      "arrows move the focus, Return or Space press the focused button, Escape closes a panel or pauses.",
      "tubesort");
  std::string size;
  cli.add_option("--data-dir", o.dataDir, "the data folder (saves, preferences)")
      ->type_name("DIR")
      ->check(cli::NotEmpty("a folder"));
  cli.add_option("--catalogue", o.catalogue, "play the levels of this catalogue (tubesort-levels generate)")->type_name("FILE");
  cli.add_flag("--randomize", o.randomize, "deal the balls of every level at random, not in catalogue order");
  cli.add_option("--level-writer", o.levelWriterTarget,
                 "run the level writer: deal boards at random, keep each the solver solves as a new level\n"
                 "after the catalogue's last, write them with the catalogue to LevelsData.json in the data\n"
                 "folder once level TARGET is kept, and exit (it plays through the levels: give it a data\n"
                 "folder of its own)")
      ->type_name("TARGET")
      ->check(cli::WholeNumber(1, 1'000'000));
  cli.add_option("--size", size, "window size in pixels (default 540x960; a window wider than tall plays in landscape)")
      ->type_name("WxH")
      ->check(cli::SizeValidator(90, 160, 8192, 8192));
  cli.add_option("--screenshot", o.screenshot, "write a PNG of the frame and exit (into a folder that exists)")
      ->type_name("FILE");
  cli.add_option("--after", o.after, "seconds before the screenshot (default 1.5)")
      ->type_name("SECONDS")
      ->check(cli::Number(0, 3600));
  cli.add_option("--frames", o.frames,
                 "stop after N passes of the main loop: a frame, or at rest a wait of up to 0.5 s for input")
      ->type_name("N")
      ->check(cli::WholeNumber(0, 1'000'000'000));
  cli.add_option("--seconds", o.seconds, "stop after this much time (at rest, within 0.5 s of it)")
      ->type_name("SECONDS")
      ->check(cli::Number(0, 1e9));
  cli.add_option("--script", o.script, "player actions to run, one a line")
      ->type_name("FILE")
      ->check(cli::NotAFolder("a script"));
  auto* demo = cli.add_flag("--demo", o.demo, "a busy board of balls in flight instead of the game");
  cli.add_option("--tubes", o.tubes, "tubes on the --demo board (3 to 18, default 18)")
      ->type_name("N")
      ->check(cli::WholeNumber(3, 18))
      ->needs(demo);
  cli.add_option("--fixed-step", o.fixedStep, "advance every frame by this much game time")
      ->type_name("SECONDS")
      ->check(cli::Number(0, 1));
  cli.add_option("--fps", o.fps, "frame cap when the game asks for none (0: none, default 60)")
      ->type_name("N")
      ->check(cli::WholeNumber(0, 1000));
  bool noVsync = false;
  cli.add_flag("--no-vsync", noVsync, "do not wait for the display's refresh");
  cli.add_flag("--software", o.software, "show frames through the window surface, no accelerated renderer");
  cli.add_flag("--timing", o.timing, "print frame times, start-up time and peak memory at exit");
  cli.add_flag("--redraw", o.redraw, "compose and show every frame whole, changed or not (to measure a screen)");
  cli.add_option("--remote-config", o.remoteConfigUrl, "fetch the tuning values from this address")->type_name("URL");
  cli.add_option("--analytics-url", o.analyticsUrls,
                 "also send the events of a service to an address ([SERVICE=]URL, repeatable; SERVICE analytics, "
                 "app_events, attribution or progression)")
      ->type_name("[SERVICE=]URL")
      ->allow_extra_args(false);
  cli.add_option("--sim-ads", o.simAds, "an ad simulator setting (repeatable; see services.json)")
      ->type_name("KEY=VALUE")
      ->allow_extra_args(false)
      ->check(cli::SimAdsValidator());
  cli.add_option("--ads-placement", o.adsPlacementUrl, "fetch the ad placement data from this address")->type_name("URL");
  cli.add_option("--sim-store", o.simStore, "a setting of the simulated store (repeatable)")
      ->type_name("KEY=VALUE")
      ->allow_extra_args(false)
      ->check(cli::SimStoreValidator());
  cli.add_option("--sim-review", o.simReview,
                 "a setting of the simulated review service (repeatable): "
                 "request_error=CODE, launch_error=CODE")
      ->type_name("KEY=VALUE")
      ->allow_extra_args(false)
      ->check(cli::SimReviewValidator());
  cli.footer(
      "Script commands: tap NAME | tap tube N | drag NAME DX DY | key K | wait SECONDS | screenshot FILE | pause | resume | "
      "quit\n"
      "(a tap or drag waits up to 5 s for its object to be shown, e.g. the agreement's AcceptBtn at the start)");
  cli::AddVersion(cli);
  const int code = cli::Parse(cli, argc, argv);
  if (code < 0 && !size.empty()) cli::ParseSize(size, o.width, o.height);
  o.vsync = !noVsync;
  return code;
}

// Reads the peak resident memory in kilobytes from the VmHWM line of the Linux proc file system.
// Returns -1 where that file cannot be opened or has no such line.
long PeakRssKb() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    // atol skips the blanks before the number and stops at the unit after it.
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atol(line + 6);
  }
  std::fclose(f);
  return kb;
}

// The 50th and 99th percentile and the worst of a list of frame times.
struct Spread {
  double p50 = 0, p99 = 0, worst = 0;
};
// Takes a copy because it sorts. An empty list gives zeros, which also keeps v.size() - 1 from
// wrapping around below.
Spread SpreadOf(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  // Picks the element at q times the count, rounded down and capped at the last index: of 10
  // values, p50 is index 5 and p99 is index 9. Nothing is interpolated.
  auto at = [&v](double q) { return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))]; };
  return {at(0.50), at(0.99), v.back()};
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (const int code = ParseOptions(argc, argv, o); code >= 0) return code;
  if (!o.demo && o.catalogue.empty() && platform::FindAssets().dir.empty()) {
    std::fprintf(stderr, "tubesort: %s\n", platform::AssetsNotFoundMessage().c_str());
    return 2;
  }
  if (!o.demo) {
    std::string error;
    if (!content::ReadCatalogueFile(o.catalogue.empty() ? content::DefaultCataloguePath() : o.catalogue, &error)) {
      std::fprintf(stderr, "tubesort: the level catalogue %s\n", error.c_str());
      return 2;
    }
  }
  if (!o.dataDir.empty()) platform::SetPersistentDataPath(o.dataDir);
  platform::OpenDataFolder(platform::PersistentDataPath());
  // Checked once the data folder exists: a screenshot may go into a fresh one.
  if (!o.screenshot.empty()) {
    std::string shot = o.screenshot;
    if (const std::string why = cli::InExistingFolder()(shot); !why.empty()) {
      std::fprintf(stderr, "tubesort: --screenshot: %s\n(see tubesort --help)\n", why.c_str());
      return 2;
    }
  }
  content::InstallServices({o.remoteConfigUrl, o.analyticsUrls, o.simAds, o.adsPlacementUrl, o.simStore, true, o.simReview});
  if (!o.demo) {
    if (std::unique_ptr<platform::NotificationService> n = platform::sdl::MakeDesktopNotifications()) {
      platform::SetNotificationService(std::move(n));
    }
  }
  game::Script script;
  if (!o.script.empty()) {
    std::string error;
    std::string why;
    const std::optional<std::string> text = platform::ReadWholeFile(o.script, game::kMaxScriptBytes, &why);
    if (!text) {
      std::fprintf(stderr, "tubesort: cannot read %s (%s)\n", o.script.c_str(), why.c_str());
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
  if (!o.script.empty()) {
    // A script gives the same run on every machine: each frame is one step of game time, the
    // workers' results (solver searches) are taken as soon as they are asked for whatever they
    // take, and the deals come from one seed.
    if (appOptions.fixedStep <= 0) appOptions.fixedStep = 1.0f / 60.0f;
    script.SetFrameStep(appOptions.fixedStep);
    platform::AwaitWorkerResults(true);
    platform::SetRandomSeed(1);
  }
  appOptions.composeWhole = o.redraw;
  auto holder = std::make_unique<platform::sdl::SdlApp>(appOptions);
  platform::sdl::SdlApp& app = *holder;
  if (!app.ok()) {
    std::fprintf(stderr, "tubesort: %s\n", app.error().c_str());
    return 1;
  }

  game::SetupOptions setup;
  setup.demo = o.demo;
  setup.demoTubes = o.tubes;
  setup.catalogueFile = o.catalogue;
  setup.randomize = o.randomize;
  setup.levelWriterTarget = o.levelWriterTarget;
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
    if (o.timing && a.lastFrameTiming().composed) {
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
  const auto timeLeft = [&o] { return o.seconds <= 0 || platform::Time().realtimeSinceStartup < o.seconds; };
  // The level writer's run ends once it has written the catalogue.
  auto writerDone = [&o] {
    const LevelWriter* writer = LevelWriter::instance;
    return o.levelWriterTarget > 0 && writer != nullptr && !writer->levelsData.levels.empty() &&
           writer->levelsData.levels.back().levelNumber >= o.levelWriterTarget;
  };
  bool scriptClock = !o.script.empty();
  while ((o.frames <= 0 || frames < o.frames) && timeLeft() && !writerDone() && script.Step(app) && app.RunFrame()) {
    ++frames;
    if (scriptClock && script.done()) {
      // The script has run its last line: the game goes on as a player has it, on the measured
      // clock (unless --fixed-step asked otherwise), resting while nothing moves.
      scriptClock = false;
      app.SetFixedStep(o.fixedStep);
      platform::AwaitWorkerResults(false);
    }
    if (o.timing && frames > 1 && app.lastFrameTiming().composed) {
      presentMs.push_back(app.lastFrameTiming().present);
      totalMs.push_back(app.lastFrameTiming().total);
    }
  }
  // Nothing waits on the network from here: transfers under way and queued end now.
  platform::AbandonHttpTransfers();
  app.engine().SendApplicationQuit();
  if (o.levelWriterTarget > 0) {
    const std::string written = platform::PersistentDataPath() + "/LevelsData.json";
    const std::optional<std::string> text = platform::ReadWholeFile(written);
    const std::optional<LevelsData> levels = text ? levels_json::ReadLevelsData(*text) : std::nullopt;
    if (levels && !levels->levels.empty() && levels->levels.back().levelNumber >= o.levelWriterTarget) {
      std::printf("tubesort: the level writer wrote %zu levels to %s\n", levels->levels.size(), written.c_str());
    } else {
      std::printf("tubesort: the level writer did not reach level %d; nothing written\n", o.levelWriterTarget);
    }
  }

  if (o.timing) {
    const double firstMs = std::chrono::duration<double, std::milli>(app.firstPresentTime() - kProcessStart).count();
    const auto& s = app.renderer().stats();
    std::printf("frames shown through the %s\n", app.presentPath().c_str());
    std::printf("frames %lld\n", static_cast<long long>(frames));
    std::printf("first frame %.1f ms after start\n", firstMs);
    for (const auto& [name, ms] : sceneFirstFrames)
      std::printf("first frame of scene %s %.1f ms after start\n", name.c_str(), ms);
    std::printf("frames composed %zu (the others changed nothing on screen)\n", totalMs.size());
    const char* names[] = {"engine", "draw", "present", "total"};
    const std::vector<double>* lists[] = {&engineMs, &drawMs, &presentMs, &totalMs};
    for (int i = 0; i < 4; ++i) {
      const Spread sp = SpreadOf(*lists[i]);
      std::printf("%s: p50 %.2f ms, p99 %.2f ms, worst %.2f ms\n", names[i], sp.p50, sp.p99, sp.worst);
    }
    std::printf("last frame drew %d sprites, %d trails, %d particles, %d images, %d texts\n", s.sprites, s.trails, s.particles,
                s.images, s.texts);
    std::printf("peak memory %.1f MB\n", static_cast<double>(PeakRssKb()) / 1024.0);
  }
  // The scene goes (the game saves its profile as it does), then the preferences are written.
  holder.reset();
  platform::prefs::Save();
  platform::SetNotificationService(nullptr);  // a desktop scheduler keeps a reminder set at the quit
  return shotStatus != 0 || script.failed() ? 1 : 0;
}
