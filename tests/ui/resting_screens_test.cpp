// A panel over the main menu rests: the menu's attention pulses behind it compose no frame while
// it is open, and pulse again as soon as it closes, whichever way it closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "levels/ui_manager.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/sdl/scene_renderer.h"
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

}  // namespace
}  // namespace ui_test
