// Landscape windows in the real front end: the board laid out across the wide screen beside the
// booster column, the HUD along the top, panels centred and whole, no bars; and a window turned
// between portrait and landscape while a level is played lays the level out again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/container.h"
#include "board/container_manager.h"
#include "board/camera_controller.h"
#include "board/container_pos.h"
#include "economy/app_constant.h"
#include "levels/ui_manager.h"
#include "platform/device.h"
#include "platform/physics2d.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "ui_harness.h"

namespace ui_test {
namespace {

using platform::GameObject;

UiManager* Ui() { return UiManager::instance; }
bool Shown(const GameObject* o) { return o != nullptr && o->activeInHierarchy(); }

// A tube's glass with a lifted ball over it, in window pixels.
Box TubeBox(Harness& h, const Container& tube) {
  const platform::Vec3 p = tube.transform().position();
  platform::Vec2 a, b;
  h.app().WorldToWindow({p.x - board_layout::kTubeWidth * 0.5f, p.y + board_layout::kTubeReachY, 0}, a);
  h.app().WorldToWindow({p.x + board_layout::kTubeWidth * 0.5f, p.y + board_layout::kTubeFootY, 0}, b);
  return {a.x, a.y, b.x, b.y};
}

bool MainMenu() {
  return Ui() != nullptr && Shown(Ui()->mainMenu()->menuPanelScroll) && !Shown(&Ui()->gameScreen()->gameObject());
}

bool BoardAtRest() {
  if (Ui() == nullptr || !Shown(&Ui()->gameScreen()->gameObject()) || !BallsAtRest()) return false;
  return platform::Camera::main() != nullptr && platform::TweenCount(platform::Camera::main()->gameObject()) == 0;
}

HarnessOptions LandscapePlayerAt(int level, int width, int height) {
  HarnessOptions o;
  o.width = width;
  o.height = height;
  o.intPrefs = {
      {"currentLevel", level}, {"maxLevelsPlayed", level}, {AppConstant::IsTutorialOn, 0}, {AppConstant::EulaAccepted, 1}};
  return o;
}

bool OpenBoard(Harness& h) { return h.RunUntil(MainMenu, 10.0) && h.Click(Named("PlayBtn")) && h.RunUntil(BoardAtRest, 6.0); }

// No letterbox bars: the window's left and right strips show the scene, not one flat colour.
void ExpectNoBars(const platform::Picture& shot) {
  const int strip = shot.width / 20;
  const Rgb bars = ToRgb(platform::Color{0.06f, 0.05f, 0.10f, 1});
  EXPECT_GT(Distance(Median(shot, 0, 0, strip, shot.height), bars), 3.0f) << "a bar on the left";
  EXPECT_GT(Distance(Median(shot, shot.width - strip, shot.height / 3, strip, shot.height / 3), bars), 3.0f)
      << "a bar on the right";
}

// The game screen's pieces keep apart and inside the window, and a click reaches every tube.
void ExpectLandscapeBoard(Harness& h, const platform::Picture& shot) {
  const Box window{0, 0, static_cast<float>(shot.width), static_cast<float>(shot.height)};
  const float margin = 0.02f * static_cast<float>(shot.height);
  const Box inner{margin, margin, window.x1 - margin, window.y1 - margin};
  const Box top = WindowBox(h, Named("GameplayPanel/TopBar"));
  const Box caption = WindowBox(h, Ui()->gameScreen()->levelText->gameObject());
  const Box gems = WindowBox(h, Named("GemsGameplay"));
  const Box pause = WindowBox(h, Named("PauseBtn"));
  EXPECT_TRUE(pause.Inside(inner));
  EXPECT_TRUE(gems.Inside(inner));
  EXPECT_FALSE(caption.Overlaps(gems));
  EXPECT_FALSE(caption.Overlaps(pause));
  std::vector<Box> boosters;
  for (const platform::Button* b :
       {Ui()->gameScreen()->undoBtn, Ui()->gameScreen()->hintBtn, Ui()->gameScreen()->addTubeBtn, Ui()->gameScreen()->skipBtn}) {
    boosters.push_back(WindowBox(h, b->gameObject()));
    EXPECT_TRUE(boosters.back().Inside(inner)) << b->gameObject().name;
    EXPECT_FALSE(boosters.back().Overlaps(top)) << b->gameObject().name << " under the top bar";
    EXPECT_GT(InkShare(shot, static_cast<int>(boosters.back().x0), static_cast<int>(boosters.back().y0),
                       static_cast<int>(boosters.back().x1 - boosters.back().x0),
                       static_cast<int>(boosters.back().y1 - boosters.back().y0), 50.0f),
              0.05f)
        << "no " << b->gameObject().name << " drawn";
  }
  for (size_t i = 1; i < boosters.size(); ++i) EXPECT_FALSE(boosters[i].Overlaps(boosters[i - 1]));
  const Box column = WindowBox(h, Named("PowerUpGameplayBtns/Shade"));
  EXPECT_FALSE(column.Overlaps(top)) << "the booster column runs under the top bar";
  EXPECT_TRUE(column.Inside(window));

  const ContainerManager* cm = ContainerManager::CM;
  for (const Container* t : cm->containers) {
    const Box tube = TubeBox(h, *t);
    EXPECT_TRUE(tube.Inside(inner)) << "tube " << t->id << " off the screen";
    EXPECT_FALSE(tube.Overlaps(top)) << "tube " << t->id << " under the top bar";
    for (const Box& b : boosters) EXPECT_FALSE(tube.Overlaps(b)) << "tube " << t->id << " under a booster";
    // Where a click on the tube lands, the tube's tap area is.
    platform::Vec2 at;
    ASSERT_TRUE(h.app().ObjectToWindow(t->gameObject(), at));
    EXPECT_TRUE(at.x > tube.x0 && at.x < tube.x1 && at.y > tube.y0 && at.y < tube.y1) << "tube " << t->id;
  }
  // Real clicks lift and lower each tube's top ball.
  for (Container* t : cm->containers) {
    if (t->items.empty()) continue;
    ASSERT_TRUE(h.Click(t->gameObject()));
    h.RunFor(0.25);
    EXPECT_EQ(cm->selectedContainer, t) << "a click missed tube " << t->id;
    ASSERT_TRUE(h.Click(t->gameObject()));
    h.RunFor(0.4);
    EXPECT_EQ(cm->selectedContainer, nullptr);
  }
}

TEST(Landscape, LevelFillsTheWideScreenBesideTheBoosters) {
  struct Case {
    int width, height, level;
    const char* shot;
  };
  for (const Case c : {Case{1920, 1080, 499, "landscape_level"}, Case{1920, 1080, 40, "landscape_level_small"},
                       Case{2560, 1080, 999, "landscape_level_ultrawide"}}) {
    SCOPED_TRACE(c.shot);
    Harness h(LandscapePlayerAt(c.level, c.width, c.height));
    ASSERT_TRUE(h.app().ok()) << h.app().error();
    ASSERT_TRUE(OpenBoard(h));
    h.RunFor(0.5);
    const platform::Picture shot = h.Screenshot();
    ASSERT_EQ(shot.width, c.width);
    h.Keep(shot, c.shot);
    ExpectNoBars(shot);
    ExpectLandscapeBoard(h, shot);
  }
}

// A panel over the landscape game screen: centred, whole, the whole screen dimmed behind it.
TEST(Landscape, PanelsStayWholeAndCentred) {
  Harness h(LandscapePlayerAt(40, 1920, 1080));
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  ASSERT_TRUE(OpenBoard(h));
  const platform::Picture before = h.Screenshot();
  ASSERT_TRUE(h.Click(Named("PauseBtn")));
  ASSERT_TRUE(h.RunUntil([] { return Shown(platform::FindObject("PausePanel")); }, 3.0));
  h.RunFor(0.8);
  const platform::Picture shot = h.Screenshot();
  h.Keep(shot, "landscape_panel");
  const Box window{0, 0, 1920, 1080};
  const Box box = WindowBox(h, Named("PausePanel/Box"));
  EXPECT_TRUE(box.Inside(window));
  EXPECT_NEAR((box.x0 + box.x1) * 0.5f, 960, 4);
  EXPECT_TRUE(window.Inside(WindowBox(h, Named("PausePanel")))) << "the dimming leaves part of the screen bright";
  // The far corners are dimmed too.
  for (const int x : {10, 1850}) {
    const Rgb was = Median(before, x, 900, 60, 60);
    const Rgb now = Median(shot, x, 900, 60, 60);
    EXPECT_LT(now.r + now.g + now.b, (was.r + was.g + was.b) * 0.7f) << "x " << x;
  }

  // The main menu: the page in the middle, as tall as the screen, and no bars beside it.
  ASSERT_TRUE(h.Click(Named("PausePanel/Box/HomeBtn")));
  ASSERT_TRUE(h.RunUntil(MainMenu, 3.0));
  h.RunFor(0.5);
  const platform::Picture menu = h.Screenshot();
  h.Keep(menu, "landscape_menu");
  ExpectNoBars(menu);
  EXPECT_TRUE(WindowBox(h, Named("PlayBtn")).Inside(window));
  const Box bar = WindowBox(h, Named("MainMenuBottomPanel"));
  EXPECT_TRUE(bar.x0 <= 0 && bar.x1 >= 1920) << "the bottom bar stops short of the screen's sides";
  // Laid out for the width: the name and PLAY in the left half, the reward tiles in the right,
  // one backdrop across the screen (no column edges to see), the other pages out of sight.
  EXPECT_LT(WindowBox(h, Named("PlayBtn")).x1, 960);
  EXPECT_LT(WindowBox(h, Named("HomePage/Content/Title")).x1, 960);
  for (const char* tile : {"SpinBtn", "GiftBoxBtn", "ChestBtn"}) EXPECT_GT(WindowBox(h, Named(tile)).x0, 960) << tile;
  const Rgb leftOfColumn = Median(menu, 560, 600, 30, 60), insideColumn = Median(menu, 680, 600, 30, 60);
  EXPECT_LT(Distance(leftOfColumn, insideColumn), 12.0f) << "an edge where the phone-wide page ends";
  EXPECT_EQ(platform::EffectiveAlpha(Named("StorePage")), 0.0f);
  // The store: the grid in the left half, the ways to unlock in the right.
  ASSERT_TRUE(h.Click(Named("StoreTab")));
  h.RunFor(0.8);
  h.Keep(h.Screenshot(), "landscape_store");
  EXPECT_EQ(platform::EffectiveAlpha(Named("StorePage")), 1.0f);
  EXPECT_LT(WindowBox(h, Named("ballScroller")).x1, 1000);
  EXPECT_GT(WindowBox(h, Named("ballRandomBtn")).x0, 960);
}

// Turning the window while a level is played: the board and the HUD go to the portrait layout
// and back, and clicks still reach the tubes.
TEST(Landscape, TurningTheWindowLaysTheLevelOutAgain) {
  Harness h(LandscapePlayerAt(499, 1920, 1080));
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  ASSERT_TRUE(OpenBoard(h));
  const int tubes = static_cast<int>(ContainerManager::CM->containers.size());
  auto anchorsNow = [] {
    std::vector<float> xs;
    for (const Container* t : ContainerManager::CM->containers) xs.push_back(t->transform().position().x);
    return xs;
  };
  auto expectAt = [&](const std::vector<platform::Vec3>& anchors) {
    const std::vector<float> xs = anchorsNow();
    ASSERT_EQ(xs.size(), anchors.size());
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], anchors[i].x, 1e-3f) << "tube " << i;
  };
  expectAt(board_layout::FitBoard(tubes, platform::CanvasSizeFor(1920, 1080)).anchors);

  h.app().SetWindowSize(540, 960);
  h.RunFor(0.8);
  EXPECT_EQ(platform::ScreenSize(), platform::kReferenceCanvasSize);
  expectAt(board_layout::Anchors(tubes));
  EXPECT_NEAR(platform::Camera::main()->orthographicSize, CameraController::ViewFor(tubes).size, 1e-3f);
  EXPECT_NEAR(Named("PauseBtn").transform().localPosition.x, -440, 1e-3f);
  EXPECT_NEAR(Ui()->gameScreen()->undoBtn->transform().localPosition.y, 20, 1e-3f);
  h.Keep(h.Screenshot(), "landscape_turned_portrait");

  h.app().SetWindowSize(1920, 1080);
  ASSERT_TRUE(h.RunUntil(BoardAtRest, 3.0));
  h.RunFor(0.3);
  expectAt(board_layout::FitBoard(tubes, platform::CanvasSizeFor(1920, 1080)).anchors);
  const platform::Picture shot = h.Screenshot();
  ASSERT_EQ(shot.width, 1920);
  ExpectLandscapeBoard(h, shot);
}

}  // namespace
}  // namespace ui_test
