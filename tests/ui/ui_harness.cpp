#include "ui_harness.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/ball.h"
#include "board/container.h"
#include "board/container_manager.h"
#include "content/reset_world.h"
#include "economy/app_constant.h"
#include "levels/ui_manager.h"
#include "game_setup.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/data_folder.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/physics2d.h"
#include "platform/process.h"
#include "platform/random.h"
#include "content/services.h"
#include "presentation/tutorial_manager.h"

namespace ui_test {
namespace {

// Names the folder after the test and the process, such as Suite.Test-4242, so test processes
// running side by side do not share data. Parameterised tests have slashes in their names, which
// would otherwise create nested folders.
std::string FreshDataDir() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "ui";
  std::replace(name.begin(), name.end(), '/', '_');
  const std::filesystem::path dir =
      std::filesystem::path(TUBESORT_BINARY_DIR) / "ui-data" / (name + "-" + std::to_string(getpid()));
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  return dir.string();
}

}  // namespace

Harness::Harness(HarnessOptions options) : dataDir_(FreshDataDir()) {
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_AUDIODRIVER", options.audioDriver.c_str(), 1);
  if (!options.diskAudioFile.empty()) setenv("SDL_DISKAUDIOFILE", options.diskAudioFile.c_str(), 1);

  // A fresh start, as a new install would have it.
  platform::SetPersistentDataPath(dataDir_);
  content::ResetWorld(1);
  if (!options.musicOn) platform::prefs::SetInt(AppConstant::MusicOn, 0);
  if (!options.soundOn) platform::prefs::SetInt(AppConstant::SoundOn, 0);
  if (!options.servicesJson.empty()) {
    std::ofstream(std::filesystem::path(dataDir_) / "services.json") << options.servicesJson;
    content::InstallServices({});
  }
  if (options.returningPlayer) {
    platform::prefs::SetInt(AppConstant::EulaAccepted, 1);
    platform::prefs::SetInt(AppConstant::IsTutorialOn, 0);
  }
  for (const auto& [key, value] : options.intPrefs) platform::prefs::SetInt(key, value);

  platform::sdl::AppOptions appOptions;
  appOptions.width = options.width;
  appOptions.height = options.height;
  appOptions.vsync = false;
  appOptions.defaultFrameCap = 0;
  appOptions.uncapped = true;
  appOptions.fixedStep = 1.0f / 60.0f;
  app_ = std::make_unique<platform::sdl::SdlApp>(appOptions);
  if (!app_->ok()) return;
  app_->afterDraw = [this](platform::sdl::SdlApp& a) {
    if (!capture_) return;
    captured_ = a.CaptureFrame();
    capture_ = false;
  };
  game::SetUpGame(*app_, game::SetupOptions{});
  xdotool_ = app_->NativeWindowId() != 0 && platform::OnPath("xdotool");
}

// The order matters: the quit message needs a living engine, the preferences are saved while the
// data path still points at this test's folder, and the path moves elsewhere before the folder is
// deleted.
Harness::~Harness() {
  if (app_ && app_->ok()) app_->engine().SendApplicationQuit();
  app_.reset();
  platform::prefs::Save();
  platform::SetPersistentDataPath(std::filesystem::temp_directory_path().string());
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

// The condition is tested after each frame, so with a positive time at least one frame runs even
// if it already holds. False means the time ran out or the app stopped. With zero seconds no frame
// runs and the last line alone decides.
bool Harness::RunUntil(const std::function<bool()>& done, double seconds) {
  const double end = platform::Time().realtimeSinceStartup + seconds;
  while (platform::Time().realtimeSinceStartup < end) {
    if (!app_->RunFrame()) return false;
    if (done()) return true;
  }
  return done();
}

void Harness::RunFor(double seconds) {
  RunUntil([] { return false; }, seconds);
}

// True means that the click was sent, not that the game acted on it; run some frames before
// checking its effect.
bool Harness::Click(const platform::GameObject& object) {
  platform::Vec2 at;
  if (!app_->ObjectToWindow(object, at)) return false;
  return ClickAt(at);
}

bool Harness::ClickAt(platform::Vec2 p) {
  const int x = static_cast<int>(std::lround(p.x));
  const int y = static_cast<int>(std::lround(p.y));
  if (x < 0 || y < 0 || x >= app_->windowWidth() || y >= app_->windowHeight()) return false;
  if (xdotool_) {
    const platform::ProcessResult r =
        platform::RunProcess({"xdotool", "mousemove", "--window", std::to_string(app_->NativeWindowId()), std::to_string(x),
                              std::to_string(y), "click", "1"});
    if (r.exitCode != 0) return false;
  } else {
    app_->InjectClick(p);
  }
  return true;
}

bool Harness::Drag(const platform::GameObject& object, platform::Vec2 by) {
  platform::Vec2 from;
  if (!app_->ObjectToWindow(object, from)) return false;
  constexpr int kSteps = 8;
  auto point = [&](int i) {
    return platform::Vec2{from.x + by.x * static_cast<float>(i) / kSteps, from.y + by.y * static_cast<float>(i) / kSteps};
  };
  auto pointer = [&](const char* action, platform::Vec2 p, platform::sdl::SdlApp::PointerPhase phase) {
    if (!xdotool_) {
      app_->InjectPointer(phase, p);
      return true;
    }
    std::vector<std::string> args{"xdotool",
                                  "mousemove",
                                  "--window",
                                  std::to_string(app_->NativeWindowId()),
                                  std::to_string(std::lround(p.x)),
                                  std::to_string(std::lround(p.y))};
    if (action != nullptr) args.insert(args.end(), {action, "1"});
    return platform::RunProcess(args).exitCode == 0;
  };
  using Phase = platform::sdl::SdlApp::PointerPhase;
  if (!pointer("mousedown", from, Phase::Down)) return false;
  RunFor(0.05);
  for (int i = 1; i <= kSteps; ++i) {
    if (!pointer(nullptr, point(i), Phase::Move)) return false;
    RunFor(0.03);
  }
  const bool up = pointer("mouseup", point(kSteps), Phase::Up);
  RunFor(0.05);
  return up;
}

// The two parameters name the same key for the two routes: xName goes to xdotool and key to the
// app, so they must agree. The pointer is first moved into the window's corner, since the key goes
// to whichever window has the focus, and that may follow the pointer.
bool Harness::PressKey(platform::KeyCode key, const std::string& xName) {
  if (xdotool_) {
    const platform::ProcessResult r = platform::RunProcess(
        {"xdotool", "mousemove", "--window", std::to_string(app_->NativeWindowId()), "2", "2", "key", xName});
    return r.exitCode == 0;
  }
  app_->InjectKey(key);
  return true;
}

// Runs one more frame to get the picture, so the game moves on slightly with each shot. The flag
// is cleared again afterwards so that a frame which never reached the hook leaves no request
// behind for a later one.
platform::Picture Harness::Screenshot() {
  capture_ = true;
  app_->RunFrame();
  capture_ = false;
  return captured_;
}

void Harness::KeepPicture(const platform::Picture& picture, const std::string& name) {
  const std::filesystem::path built = std::filesystem::path(TUBESORT_BINARY_DIR) / "screenshots" / (name + ".png");
  game::WritePng(built.string(), picture);
  const char* update = std::getenv("TUBESORT_UPDATE_SCREENSHOTS");
  // The copy under docs is replaced only when the variable is exactly "1"; an ordinary run writes
  // to the build folder alone.
  if (update != nullptr && std::string(update) == "1") {
    const std::filesystem::path docs = std::filesystem::path(TUBESORT_SOURCE_DIR) / "docs" / "screenshots" / (name + ".png");
    game::WritePng(docs.string(), picture);
  }
}

// Gives a step only when the player could act on it: the hand is visible and the target's collider
// is enabled. Finished is asked before the index is used, since a finished tutorial has no current
// step. The pointer refers to the tutorial's own step, so do not keep it.
const Step* TutorialStepShown() {
  const TutorialManager* m = TutorialManager::instance;
  const Tutorial* t = m != nullptr ? m->CurrentTutorial() : nullptr;
  if (t == nullptr || t->Finished() || m->handObj == nullptr || !m->handObj->activeSelf()) return nullptr;
  const Step& s = t->steps[static_cast<size_t>(t->currStepIndex)];
  const auto* area = s.toClickOn != nullptr ? s.toClickOn->GetComponent<platform::Collider2D>() : nullptr;
  return area != nullptr && area->enabled() ? &s : nullptr;
}

Rgb Average(const platform::Picture& p, int cx, int cy, int radius) {
  Rgb sum;
  int n = 0;
  for (int y = cy - radius; y <= cy + radius; ++y) {
    for (int x = cx - radius; x <= cx + radius; ++x) {
      if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
      // Keeps a disc and drops the square's corners: at radius 4 the offset (4,0) gives 16 and
      // counts, while (3,3) gives 18 and does not.
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius) continue;
      // Rows are stored one after another with four bytes to a pixel: at width 100, the pixel x 3,
      // y 2 starts at byte (200 + 3) x 4 = 812.
      const uint8_t* px = &p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4];
      sum.r += px[0];
      sum.g += px[1];
      sum.b += px[2];
      ++n;
    }
  }
  // A disc wholly outside the picture has no pixels, and returning here avoids dividing by zero.
  if (n == 0) return {};
  return {sum.r / static_cast<float>(n), sum.g / static_cast<float>(n), sum.b / static_cast<float>(n)};
}

float Distance(Rgb a, Rgb b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

namespace {

// Takes the median of each channel on its own, so the result may be a colour that no pixel has.
// With an even count the upper middle value is used: 10, 20, 30, 40 gives 30.
Rgb MedianOf(std::vector<Rgb>& px) {
  if (px.empty()) return {};
  auto median = [&px](float Rgb::*channel) {
    std::vector<float> v;
    v.reserve(px.size());
    for (const Rgb& c : px) v.push_back(c.*channel);
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  return {median(&Rgb::r), median(&Rgb::g), median(&Rgb::b)};
}

}  // namespace

// The rectangle is clipped to the picture. A background that fills more than half of it decides
// the result, whatever is drawn on top.
Rgb Median(const platform::Picture& p, int x0, int y0, int w, int h) {
  std::vector<Rgb> px;
  for (int y = std::max(0, y0); y < std::min(p.height, y0 + h); ++y) {
    for (int x = std::max(0, x0); x < std::min(p.width, x0 + w); ++x) {
      const uint8_t* c = &p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4];
      px.push_back({static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2])});
    }
  }
  return MedianOf(px);
}

Rgb MedianOpaque(const platform::Picture& p) {
  std::vector<Rgb> px;
  for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
    // Skips transparent and half-transparent pixels, such as soft edges, so they do not pull the
    // colour away from the solid part.
    if (p.rgba[i + 3] < 250) continue;
    px.push_back({static_cast<float>(p.rgba[i]), static_cast<float>(p.rgba[i + 1]), static_cast<float>(p.rgba[i + 2])});
  }
  return MedianOf(px);
}

Rgb ToRgb(platform::Color c) { return {c.r * 255.0f, c.g * 255.0f, c.b * 255.0f}; }

// Counts the pixels that lie further than the threshold from the median colour, which is taken as
// the background. With 60 white pixels among 1000 on black and a threshold of 50, the share is
// 0.06. A shape of one colour that fills more than half the box becomes the background itself, so
// a low share does not prove that nothing was drawn.
float InkShare(const platform::Picture& p, int x0, int y0, int w, int h, float threshold) {
  std::vector<Rgb> px;
  for (int y = std::max(0, y0); y < std::min(p.height, y0 + h); ++y) {
    for (int x = std::max(0, x0); x < std::min(p.width, x0 + w); ++x) {
      const uint8_t* c = &p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4];
      px.push_back({static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2])});
    }
  }
  if (px.empty()) return 0;
  const std::vector<Rgb> all = px;
  const Rgb m = MedianOf(px);
  size_t ink = 0;
  for (const Rgb& c : all) {
    if (Distance(c, m) > threshold) ++ink;
  }
  return static_cast<float>(ink) / static_cast<float>(all.size());
}

float InkOf(const platform::Picture& shot, Harness& h, const platform::GameObject& o, float threshold) {
  const auto* rt = o.GetComponent<platform::RectTransform>();
  if (rt == nullptr) return 0;
  const platform::Rect r = rt->WorldRect();
  const platform::Vec2 a = h.app().CanvasToWindow({r.x, r.yMax()});
  const platform::Vec2 b = h.app().CanvasToWindow({r.xMax(), r.y});
  return InkShare(shot, static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x), static_cast<int>(b.y - a.y),
                  threshold);
}

HarnessOptions ReturningPlayerAt(int level) {
  HarnessOptions o;
  o.returningPlayer = true;
  o.intPrefs = {{"currentLevel", level}, {"maxLevelsPlayed", level}};
  return o;
}

bool OpenSettingsFromMenu(Harness& h) {
  if (!h.RunUntil([] { return UiManager::instance != nullptr && platform::FindObject("PlayBtn") != nullptr; }, 10.0))
    return false;
  h.RunFor(0.5);
  const platform::GameObject* tab = platform::FindObject("SettingsTab");
  if (tab == nullptr || !h.Click(*tab)) return false;
  h.RunFor(0.6);
  return true;
}

// Uses the same corners as InkOf but keeps fractions and does not clip, so a box may reach past
// the window. Without a RectTransform the result is a default Box.
Box WindowBox(Harness& h, const platform::GameObject& o) {
  const auto* rect = o.GetComponent<platform::RectTransform>();
  if (rect == nullptr) return {};
  const platform::Rect r = rect->WorldRect();
  const platform::Vec2 a = h.app().CanvasToWindow({r.x, r.yMax()});
  const platform::Vec2 b = h.app().CanvasToWindow({r.xMax(), r.y});
  return {a.x, a.y, b.x, b.y};
}

// Records a failure for a missing object but still returns a valid reference, so calls can be
// nested without null checks. The test carries on, and later checks on the substitute may fail as
// well.
platform::GameObject& Named(const char* path) {
  platform::GameObject* o = platform::FindObject(path);
  if (o != nullptr) return *o;
  ADD_FAILURE() << "no object " << path;
  static platform::GameObject* standIn = platform::CreateGameObject("MissingStandIn");
  return *standIn;
}

bool BallsAtRest() {
  const ContainerManager* cm = ContainerManager::CM;
  if (cm == nullptr || cm->containers.empty() || !AppConstant::isEnableSelection(InputLock::Current())) return false;
  for (const Container* c : cm->containers) {
    for (const Item* item : c->items) {
      if (platform::TweenCount(item->gameObject()) > 0) return false;
    }
  }
  return true;
}

}  // namespace ui_test
