// The board stands clear of the HUD as it really stands: for every tube count, on portrait and
// landscape screens, with the banner up or not and with a stuck-help alert shown, no tube (with
// a ball lifted over it) lies under a button, a bar or the banner.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ads_fixture.h"
#include "board/container.h"
#include "board/container_manager.h"
#include "board/container_pos.h"
#include "levels/game_screen.h"
#include "levels/ui_manager.h"
#include "platform/device.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace {

using platform::Rect;

// One level for every tube count 3..18, all but two tubes full.
std::string WriteCatalogue(const std::string& dir) {
  platform::Json levels = platform::Json::array();
  for (int n = board_layout::kMinTubes; n <= board_layout::kMaxTubes; ++n) {
    const int colours = n - 2;
    platform::Json items = platform::Json::array();
    for (int slot = 0; slot < 4; ++slot) {
      for (int c = 0; c < colours; ++c) items.push_back((c + slot) % colours);
    }
    levels.push_back(
        {{"levelNumber", n - 2}, {"starsEarned", 0}, {"containerCount", n}, {"itemCount", colours}, {"items", items}});
  }
  const std::string path = dir + "/every_count.json";
  std::ofstream(path) << platform::Json{{"levels", levels}}.dump();
  return path;
}

bool Shown(const platform::GameObject* o) { return o != nullptr && o->activeInHierarchy(); }

Rect RectOf(const platform::GameObject& o) { return o.GetComponent<platform::RectTransform>()->WorldRect(); }

// Touching edges (within half a canvas unit) do not count.
bool Overlap(const Rect& a, const Rect& b) {
  constexpr float e = 0.5f;
  return a.x + e < b.xMax() && b.x + e < a.xMax() && a.y + e < b.yMax() && b.y + e < a.yMax();
}

// What stands over the board's edges now: every shown button, the two bars, the banner and a
// shown alert (canvas units).
std::vector<std::pair<std::string, Rect>> Obstacles() {
  std::vector<std::pair<std::string, Rect>> out;
  for (const char* name :
       {"GameplayPanel/TopBar/Shade", "PowerUpGameplayBtns/Shade", "AdCanvas/Banner", "AddTubeAlert", "NoAddTubeAlert"}) {
    if (platform::GameObject* o = platform::FindObject(name); Shown(o)) out.emplace_back(name, RectOf(*o));
  }
  for (platform::Button* b : platform::KeyboardFocus::Focusable())
    out.emplace_back(b->gameObject().Path(), RectOf(b->gameObject()));
  return out;
}

// A tube from the foot of its glass to the top of a ball lifted over it (canvas units).
Rect TubeBox(const Container& tube) {
  const platform::GameObject* camObj = platform::FindObject("Main Camera");
  const auto* cam = camObj->GetComponent<platform::Camera>();
  const platform::Vec3 c = camObj->transform().position();
  const platform::Vec3 p = tube.transform().position();
  const float k = platform::ScreenSize().y * 0.5f / cam->orthographicSize;
  const float half = board_layout::kTubeWidth * 0.5f;
  return {(p.x - half - c.x) * k, (p.y + board_layout::kTubeFootY - c.y) * k, 2 * half * k,
          (board_layout::kTubeReachY - board_layout::kTubeFootY) * k};
}

class BoardClearOfDock : public AdsRunTest {};

TEST_F(BoardClearOfDock, EveryCountShapeBannerAndAlert) {
  content::RunnerOptions o = Options();
  o.catalogueFile = WriteCatalogue(dir_);
  ASSERT_TRUE(Start(o));
  std::string error;
  ASSERT_TRUE(run().Tap("PlayBtn", &error)) << error;
  run().Wait(1);
  struct Frame {
    int w, h;
  };
  const Frame frames[] = {{360, 640}, {1080, 2400}, {2160, 3840}, {640, 360}, {3840, 2160}, {1280, 1024}};
  int checked = 0;
  for (int level = 0; level <= board_layout::kMaxTubes - board_layout::kMinTubes; ++level) {
    ASSERT_TRUE(content::Runner::SetTypedPref("currentLevel", std::to_string(level), &error));
    run().Reload();
    run().Wait(0.2);
    ASSERT_TRUE(Shown(&UiManager::instance->gameScreen()->gameObject()));
    const int tubes = level + board_layout::kMinTubes;
    ASSERT_EQ(static_cast<int>(ContainerManager::CM->containers.size()), tubes);
    for (const Frame f : frames) {
      platform::SetScreenSize(platform::CanvasSizeFor(f.w, f.h));
      for (int shape = 0; shape < 3; ++shape) {
        const bool banner = shape != 0;
        const bool alert = shape == 2;
        if (banner) ads().ShowBanner();
        else ads().HideBanner();
        UiManager::instance->EnableNoAddTubeAlert(alert);
        run().Wait(0.7);  // the view's change takes 0.5 s
        SCOPED_TRACE(std::to_string(tubes) + " tubes, " + std::to_string(f.w) + "x" + std::to_string(f.h) +
                     (banner ? ", banner" : "") + (alert ? ", alert" : ""));
        ASSERT_EQ(sim().BannerRoom() > 0, banner);
        const platform::Vec2 screen = platform::ScreenSize();
        const Rect whole{-screen.x * 0.5f, -screen.y * 0.5f, screen.x, screen.y};
        const auto obstacles = Obstacles();
        for (const Container* t : ContainerManager::CM->containers) {
          const Rect box = TubeBox(*t);
          EXPECT_TRUE(!Overlap(box, {whole.x - box.width, whole.y, box.width, whole.height}) &&
                      !Overlap(box, {whole.xMax(), whole.y, box.width, whole.height}) &&
                      !Overlap(box, {whole.x, whole.y - box.height, whole.width, box.height}) &&
                      !Overlap(box, {whole.x, whole.yMax(), whole.width, box.height}))
              << "tube " << t->id << " leaves the screen";
          for (const auto& [name, r] : obstacles) {
            EXPECT_FALSE(Overlap(box, r)) << "tube " << t->id << " lies under " << name << " box " << box.x << "," << box.y << " "
                                          << box.width << "x" << box.height << " obstacle " << r.x << "," << r.y << " " << r.width
                                          << "x" << r.height;
          }
        }
        ++checked;
      }
    }
    UiManager::instance->EnableNoAddTubeAlert(false);
    platform::SetScreenSize(platform::kReferenceCanvasSize);
  }
  EXPECT_EQ(checked, 16 * 6 * 3);
}

}  // namespace
