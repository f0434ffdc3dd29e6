// Colour symbols in the real window: the settings switch stores the choice and marks the board
// at once, and on every skin style each ball shows its colour's mark, drawn over the ball. One
// screenshot per style, with the 16 colours of level 1000.
#include <gtest/gtest.h>

#include <cmath>

#include "board/ball.h"
#include "board/container_manager.h"
#include "economy/app_constant.h"
#include "levels/game_manager.h"
#include "levels/ui_manager.h"
#include "platform/prefs.h"
#include "ui_harness.h"

namespace ui_test {
namespace {

bool Shown(const platform::GameObject* o) { return o != nullptr && o->activeInHierarchy(); }

bool BoardAtRest() {
  return UiManager::instance != nullptr && Shown(&UiManager::instance->gameScreen()->gameObject()) && BallsAtRest();
}

// Mean difference of two shots over a square around the ball's centre (a third of its width).
float MarkShows(Harness& h, const platform::Picture& on, const platform::Picture& off, const Ball& ball) {
  platform::Vec2 c, edge;
  const platform::Vec3 p = ball.transform().position();
  if (!h.app().WorldToWindow(p, c) || !h.app().WorldToWindow({p.x + ball.size * 0.5f, p.y, p.z}, edge)) return 0;
  const int r = std::max(2, static_cast<int>((edge.x - c.x) / 3));
  return Distance(Average(on, static_cast<int>(c.x), static_cast<int>(c.y), r),
                  Average(off, static_cast<int>(c.x), static_cast<int>(c.y), r));
}

TEST(SymbolsScreens, EverySkinStyleShowsEachColoursMark) {
  Harness h(ReturningPlayerAt(999));
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  ASSERT_TRUE(OpenSettingsFromMenu(h));
  // The switch in the settings: off at first, on after a click, and stored.
  EXPECT_TRUE(Shown(platform::FindObject("SettingsPanel/Box/SymbolsBtn/symbolsOff")));
  ASSERT_TRUE(h.Click(Named("SettingsPanel/Box/SymbolsBtn")));
  h.RunFor(0.2);
  EXPECT_TRUE(Shown(platform::FindObject("SettingsPanel/Box/SymbolsBtn/symbolsOn")));
  EXPECT_EQ(platform::prefs::GetInt(AppConstant::SymbolsOn, 0), 1);
  h.Keep(h.Screenshot(), "settings_panel");
  ASSERT_TRUE(h.Click(Named("SettingsPanel/Box/CloseBtn")));
  h.RunFor(0.6);
  ASSERT_TRUE(h.Click(Named("PlayBtn")));
  ASSERT_TRUE(h.RunUntil(BoardAtRest, 8.0));
  ContainerManager& cm = *ContainerManager::CM;
  ASSERT_TRUE(cm.showSymbols) << "the stored choice reaches the board";

  const char* styles[] = {"plain", "lines", "spiral", "dots"};
  for (int style = 0; style < kStyleCount; ++style) {
    SCOPED_TRACE(styles[style]);
    // A different shape for each style, hollow ones among them.
    const auto skin = static_cast<ShapeType>(style * kShapeCount + (style * 3 + 1) % kShapeCount);
    GameManager::GM->playerInfo.SetActiveItemSkin(skin);
    GameManager::GM->ApplySelectedSkinItem();
    cm.ShowSymbols(true);
    h.RunFor(0.3);
    const platform::Picture on = h.Screenshot();
    h.Keep(on, std::string("symbols_") + styles[style]);
    cm.ShowSymbols(false);
    h.RunFor(0.3);
    const platform::Picture off = h.Screenshot();
    int balls = 0;
    for (Container* t : cm.containers) {
      for (Item* it : t->items) {
        const auto& ball = static_cast<const Ball&>(*it);
        ++balls;
        // Without a mark the two shots are the same there (0); the thinnest mark shows about 38.
        EXPECT_GT(MarkShows(h, on, off, ball), 30.0f) << "no mark drawn on a " << ColorCodeName(ball.color) << " ball";
      }
    }
    EXPECT_EQ(balls, 64);
  }
}

}  // namespace
}  // namespace ui_test
