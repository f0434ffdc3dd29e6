// The banner in the window: the game screen's boosters and the main menu's bottom bar are drawn
// above it, and clicks on them still land.
#include <gtest/gtest.h>

#include <string>

#include "ads/ads_manager_sort.h"
#include "levels/game_screen.h"
#include "levels/main_menu_pages.h"
#include "levels/ui_manager.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "ui_harness.h"

namespace ui_test {
namespace {

using platform::GameObject;

bool Shown(const GameObject* o) { return o != nullptr && o->activeInHierarchy(); }

platform::Rect RectOf(const char* name) {
  GameObject* o = platform::FindObject(name);
  return o != nullptr ? o->GetComponent<platform::RectTransform>()->WorldRect() : platform::Rect{};
}

// The banner's strip is drawn where it stands and the element is drawn above it.
void ExpectAboveBanner(Harness& h, const platform::Picture& shot, const char* name) {
  SCOPED_TRACE(name);
  const platform::Rect banner = RectOf("AdCanvas/Banner");
  ASSERT_GT(banner.height, 0);
  EXPECT_GE(RectOf(name).y, banner.yMax() - 0.5f);
  const platform::Vec2 mid = h.app().CanvasToWindow(banner.center());
  const Rgb strip = Median(shot, 0, static_cast<int>(mid.y) - 4, shot.width, 8);
  EXPECT_LT(Distance(strip, {0, 0, 0}), 30.0f) << "the banner's black strip";
}

TEST(BannerScreens, GameScreenAndMainMenuLeaveRoomForTheBanner) {
  HarnessOptions options;
  options.returningPlayer = true;
  Harness h(options);
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  ASSERT_TRUE(h.RunUntil([] { return AdsManagerSort::instance != nullptr && UiManager::instance != nullptr; }, 10.0));
  h.RunFor(1.0);
  ASSERT_TRUE(AdsManagerSort::instance->isBannerShowing) << "asked for by the purchase manager's start";

  // PLAY on the main menu opens level 1.
  GameObject* start = platform::FindObject("PlayBtn");
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(h.Click(*start));
  ASSERT_TRUE(h.RunUntil([] { return Shown(&UiManager::instance->gameScreen()->gameObject()); }, 5.0));
  h.RunFor(1.5);
  const platform::Picture game = h.Screenshot();
  h.Keep(game, "banner_game");
  for (const char* name : {"UndoBtn", "HintBtn", "AddTubeBtn", "SkipBtn"}) ExpectAboveBanner(h, game, name);

  // Pause, HOME: the main menu, its bottom bar above the banner; a tab click lands.
  ASSERT_TRUE(h.Click(*platform::FindObject("PauseBtn")));
  h.RunFor(0.6);
  ASSERT_TRUE(h.Click(*platform::FindObject("HomeBtn")));
  ASSERT_TRUE(h.RunUntil(
      [] {
        return Shown(UiManager::instance->mainMenu()->menuPanelScroll) &&
               !Shown(&UiManager::instance->gameScreen()->gameObject());
      },
      5.0));
  h.RunFor(1.0);
  const platform::Picture menu = h.Screenshot();
  h.Keep(menu, "banner_menu");
  for (const char* name : {"MainMenuBottomPanel", "HomeTab", "StoreTab", "PlayBtn"}) ExpectAboveBanner(h, menu, name);
  ASSERT_TRUE(h.Click(*platform::FindObject("LevelsTab")));
  h.RunFor(0.6);
  EXPECT_NEAR(UiManager::instance->mainMenu()->menuPanelScroll->transform().localPosition.x, UiManager::kLevelsPagePos, 1.0f)
      << "the tab click reached the bar";
}

}  // namespace
}  // namespace ui_test
