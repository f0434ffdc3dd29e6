// A panel over the main menu rests: the menu's attention pulses behind it compose no frame while
// it is open, and pulse again as soon as it closes, whichever way it closes. The loop on its own
// clock: a gentle stepped animation costs one frame a step, and a per-frame update beside it
// still runs at the frame cap.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "levels/ui_manager.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_app.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "ui_harness.h"

namespace ui_test {
namespace {

bool Shown(const char* name) {
  const platform::GameObject* o = platform::FindObject(name);
  return o != nullptr && o->activeInHierarchy();
}

// Pixels composed over a second of the game (60 frames) inside `inside`, or anywhere.
int64_t Composed(Harness& h, const Box* inside = nullptr) {
  int64_t pixels = 0;
  for (int i = 0; i < 60; ++i) {
    h.app().RunFrame();
    for (const platform::sdl::IRect& r : h.app().renderer().dirty()) {
      float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
      float x1 = static_cast<float>(r.x + r.w), y1 = static_cast<float>(r.y + r.h);
      if (inside != nullptr) {
        x0 = std::max(x0, inside->x0);
        y0 = std::max(y0, inside->y0);
        x1 = std::min(x1, inside->x1);
        y1 = std::min(y1, inside->y1);
      }
      if (x1 > x0 && y1 > y0) pixels += static_cast<int64_t>((x1 - x0) * (y1 - y0));
    }
  }
  return pixels;
}

struct Panel {
  const char* opener;  // tapped on the main menu
  const char* panel;
  std::string closer;  // an object to tap, or empty: the Escape key
};

TEST(RestingScreens, PulsesRestBehindAPanelAndComeBackOnClose) {
  HarnessOptions options;
  options.returningPlayer = true;  // a spin to claim: the SPIN tile pulses
  Harness h(options);
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  ASSERT_TRUE(h.RunUntil([] { return UiManager::instance != nullptr && Shown("PlayBtn"); }, 10.0));
  h.RunFor(1.0);
  const Box spinTile = WindowBox(h, Named("SpinBtn"));
  ASSERT_GT(Composed(h, &spinTile), 0) << "the SPIN tile pulses";

  const Panel panels[] = {
      {"SettingsTab", "SettingsPanel", "SettingsPanel/Box/CloseBtn"},
      {"SettingsTab", "SettingsPanel", ""},
      {"SpinBtn", "SpinPanel", "SpinPanel/panel/close"},
      {"SpinBtn", "SpinPanel", ""},
  };
  for (const Panel& p : panels) {
    SCOPED_TRACE(std::string(p.panel) + " closed by " + (p.closer.empty() ? "Escape" : p.closer));
    ASSERT_TRUE(h.Click(Named(p.opener)));
    h.RunFor(1.0);  // the panel's opening animation
    ASSERT_TRUE(Shown(p.panel));
    EXPECT_EQ(Composed(h), 0) << "nothing composed while the panel is open";
    if (p.closer.empty()) {
      ASSERT_TRUE(h.PressKey(platform::KeyCode::Escape, "Escape"));
    } else {
      ASSERT_TRUE(h.Click(Named(p.closer.c_str())));
    }
    h.RunFor(1.0);
    ASSERT_FALSE(Shown(p.panel));
    EXPECT_GT(Composed(h, &spinTile), 0) << "the pulses show again";
  }
}

// Turns its picture's colour a little every frame, as a counter or a clock text does.
class EveryFrame : public platform::Component {
 public:
  platform::Image* image = nullptr;
  void Update() override { image->color.r = image->color.r > 0.5f ? 0.2f : 0.8f; }
};

TEST(RestingScreens, TheLoopRunsOneFrameAStepAndStillFollowsPerFrameUpdates) {
  struct Case {
    const char* name;
    bool everyFrame;
  };
  for (const Case& c : {Case{"stepped pulse alone", false}, Case{"stepped pulse and a per-frame update", true}}) {
    SCOPED_TRACE(c.name);
    platform::sdl::AppOptions options;
    options.width = 200;
    options.height = 200;
    options.vsync = false;
    options.windowSurface = true;
    options.audio = false;
    platform::sdl::SdlApp app(options);
    ASSERT_TRUE(app.ok()) << app.error();
    platform::GameObject* canvas = platform::CreateGameObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    canvas->AddComponent<platform::RectTransform>()->size = {1080, 1920};
    platform::GameObject* pulse = platform::CreateGameObject("Pulse", &canvas->transform());
    pulse->AddComponent<platform::RectTransform>()->size = {400, 400};
    platform::Image* image = pulse->AddComponent<platform::Image>();
    platform::DOFade(*image, 0.2f, 0.5f).SetLoops(-1, platform::LoopType::Yoyo).SetFrameRate(platform::kGentleSteps);
    if (c.everyFrame) {
      platform::GameObject* clock = platform::CreateGameObject("Clock", &canvas->transform());
      clock->AddComponent<platform::RectTransform>()->size = {100, 100};
      clock->AddComponent<EveryFrame>()->image = clock->AddComponent<platform::Image>();
    }
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < settle) app.RunFrame();

    const int64_t drawnBefore = app.framesDrawn();
    int64_t frames = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < end) {
      app.RunFrame();
      ++frames;
    }
    const int64_t drawn = app.framesDrawn() - drawnBefore;
    if (c.everyFrame) {
      EXPECT_GT(drawn, 30) << "the per-frame update keeps the loop at its frame cap";
    } else {
      EXPECT_GE(drawn, 12) << "15 steps a second";
      EXPECT_LE(drawn, 16);
      // A step's frame, a frame that looks twice a second, the odd wake a hair before a step.
      EXPECT_LE(frames, drawn + 6) << "no frame after each step only to find nothing changed";
    }
  }
}

}  // namespace
}  // namespace ui_test
