// Layout faults a player sees at once, checked in the real window: the HUD and the tubes of the
// widest boards, the booster prompt and the store's way back, the level selection and the home
// page's tiles. Each screenshot is kept for the docs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ads/ads_manager_sort.h"
#include "board/container.h"
#include "board/container_manager.h"
#include "board/container_pos.h"
#include "economy/app_constant.h"
#include "levels/buy_powerup_gameplay_panel.h"
#include "levels/game_manager.h"
#include "levels/levels_panel.h"
#include "levels/ui_manager.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "services/remote_data_holder.h"
#include "ui_harness.h"

namespace ui_test {
namespace {

using platform::GameObject;

UiManager* Ui() { return UiManager::instance; }
bool Shown(const GameObject* o) { return o != nullptr && o->activeInHierarchy(); }

float Ink(const platform::Picture& shot, const Box& b) {
  return InkShare(shot, static_cast<int>(b.x0), static_cast<int>(b.y0), static_cast<int>(b.x1 - b.x0),
                  static_cast<int>(b.y1 - b.y0), 50.0f);
}

bool MainMenu() {
  return Ui() != nullptr && Shown(Ui()->mainMenu()->menuPanelScroll) && !Shown(&Ui()->gameScreen()->gameObject()) &&
         platform::FindObject("Tutorial") == nullptr;
}

bool BoardAtRest() { return Ui() != nullptr && Shown(&Ui()->gameScreen()->gameObject()) && BallsAtRest(); }

// A player at level index `level` (reached and current), past the tutorial.
HarnessOptions PlayerAt(int level) {
  HarnessOptions o;
  o.intPrefs = {
      {"currentLevel", level}, {"maxLevelsPlayed", level}, {AppConstant::IsTutorialOn, 0}, {AppConstant::EulaAccepted, 1}};
  return o;
}

bool OpenBoard(Harness& h) { return h.RunUntil(MainMenu, 10.0) && h.Click(Named("PlayBtn")) && h.RunUntil(BoardAtRest, 6.0); }

// The level caption keeps clear of the gem counter, and the outer tubes keep a margin from the
// screen's edges without crowding each other, on the widest boards.
TEST(ScreenLayout, WideBoardsKeepCaptionAndTubesClear) {
  struct Case {
    int level;  // index in the shipped catalogue
    int tubes;
  };
  for (const Case c : {Case{999, 18}, Case{499, 15}}) {
    SCOPED_TRACE("level index " + std::to_string(c.level));
    Harness h(PlayerAt(c.level));
    ASSERT_TRUE(h.app().ok()) << h.app().error();
    ASSERT_TRUE(OpenBoard(h));
    ASSERT_EQ(static_cast<int>(ContainerManager::CM->containers.size()), c.tubes);
    h.RunFor(0.5);
    const platform::Picture shot = h.Screenshot();
    h.Keep(shot, "wide_board_level_" + std::to_string(c.level + 1));

    EXPECT_EQ(Ui()->gameScreen()->levelText->text, "LEVEL: " + std::to_string(c.level + 1));
    const Box caption = WindowBox(h, Ui()->gameScreen()->levelText->gameObject());
    const Box gems = WindowBox(h, Named("GemsGameplay"));
    const Box pause = WindowBox(h, Named("PauseBtn"));
    const float w = static_cast<float>(shot.width);
    EXPECT_GE(gems.x0 - caption.x1, 0.008f * w) << "the caption's box runs into the gem counter";
    EXPECT_GE(caption.x0 - pause.x1, 0.008f * w) << "the caption's box runs into the pause button";
    EXPECT_GT(Ink(shot, caption), 0.05f) << "no caption drawn";

    // Outer glass edges at least 3.5% of the width from the screen's edges; neighbours apart.
    float left = w, right = 0;
    for (const Container* t : ContainerManager::CM->containers) {
      platform::Vec2 a, b;
      const platform::Vec3 p = t->transform().position();
      ASSERT_TRUE(h.app().WorldToWindow({p.x - board_layout::kTubeWidth * 0.5f, p.y, 0}, a));
      ASSERT_TRUE(h.app().WorldToWindow({p.x + board_layout::kTubeWidth * 0.5f, p.y, 0}, b));
      left = std::min(left, a.x);
      right = std::max(right, b.x);
    }
    EXPECT_GE(left, 0.035f * w);
    EXPECT_LE(right, w - 0.035f * w);
    const std::vector<platform::Vec3> anchors = board_layout::Anchors(c.tubes);
    const float spacing = anchors[1].x - anchors[0].x;
    EXPECT_GE(spacing - board_layout::kTubeWidth, 0.15f * board_layout::kTubeWidth) << "tubes pressed together";
  }
}

// Level 30 (two rows of three) with the banner up: the lower row stands above the booster bar,
// and a real click near the foot of its lowest tube lifts that tube's ball.
TEST(ScreenLayout, LowestTubeAboveTheBannerLiftedDockTakesClicks) {
  Harness h(PlayerAt(29));
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  ASSERT_TRUE(OpenBoard(h));
  ASSERT_TRUE(AdsManagerSort::instance != nullptr && AdsManagerSort::instance->isBannerShowing);
  h.RunFor(0.6);
  h.Keep(h.Screenshot(), "level30_banner");
  const Container* lowest = nullptr;
  for (const Container* t : ContainerManager::CM->containers) {
    if (!t->items.empty() && (lowest == nullptr || t->transform().position().y < lowest->transform().position().y)) lowest = t;
  }
  ASSERT_NE(lowest, nullptr);
  const platform::Vec3 p = lowest->transform().position();
  platform::Vec2 foot;
  ASSERT_TRUE(h.app().WorldToWindow({p.x, p.y + board_layout::kTubeFootY + 0.25f, 0}, foot));
  const Box bar = WindowBox(h, Named("PowerUpGameplayBtns/Shade"));
  EXPECT_LT(foot.y, bar.y0) << "the tube's foot lies under the booster bar";
  ASSERT_TRUE(h.ClickAt(foot));
  ASSERT_TRUE(h.RunUntil([lowest] { return ContainerManager::CM->selectedContainer == lowest; }, 2.0))
      << "the click did not reach the lowest tube";
}

// The prompt shows what a pack costs even when the gems are short, with the booster's icon
// above its name; the store's way back leaves the store's title readable.
TEST(ScreenLayout, BoosterPromptShowsPriceAndStoreBackClearsTitle) {
  Harness h(PlayerAt(4));
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  ASSERT_TRUE(OpenBoard(h));
  PlayerInfo& p = GameManager::GM->playerInfo;
  p.GetGems()->SetCount(10);
  p.economy.GetBooster(BoostersType::hint)->SetCount(0);
  Ui()->UpdatePowerButtonsUI();
  ASSERT_TRUE(h.Click(Ui()->gameScreen()->hintBtn->gameObject()));
  BuyPowerupGameplayPanel* prompt = Ui()->buyPowerupGameplayPanel();
  ASSERT_TRUE(h.RunUntil([prompt] { return Shown(&prompt->gameObject()); }, 3.0));
  h.RunFor(0.5);
  const platform::Picture shot = h.Screenshot();
  h.Keep(shot, "booster_prompt");

  ASSERT_FALSE(Shown(&prompt->buyFromGemsButton->gameObject())) << "gems are short: no buy button";
  ASSERT_TRUE(Shown(&prompt->priceGemsText->gameObject())) << "the price is hidden";
  EXPECT_EQ(prompt->priceGemsText->text, std::to_string(CurrentRemoteData()->gems_hint));
  EXPECT_GT(Ink(shot, WindowBox(h, prompt->priceGemsText->gameObject())), 0.03f);

  const Box box = WindowBox(h, Named("BuyPowerupGameplayPanel/Box"));
  const Box icon = WindowBox(h, prompt->icon->gameObject());
  const Box name = WindowBox(h, prompt->namePowerup->gameObject());
  const Box title = WindowBox(h, Named("BuyPowerupGameplayPanel/Box/Title"));
  EXPECT_TRUE(icon.Inside(box));
  EXPECT_NEAR(icon.cx(), box.cx(), 0.02f * static_cast<float>(shot.width)) << "the icon is off centre";
  EXPECT_FALSE(icon.Overlaps(name));
  EXPECT_FALSE(icon.Overlaps(title));
  EXPECT_GT(Ink(shot, icon), 0.1f) << "no icon drawn";

  // To the store from the prompt: the way back and the title apart.
  ASSERT_TRUE(h.Click(prompt->shopButton->gameObject()));
  ASSERT_TRUE(h.RunUntil([] { return Shown(Ui()->mainMenu()->backToGameplay); }, 3.0));
  h.RunFor(0.8);
  const platform::Picture store = h.Screenshot();
  h.Keep(store, "store_back_to_game");
  const Box back = WindowBox(h, *Ui()->mainMenu()->backToGameplay);
  const Box storeTitle = WindowBox(h, Named("StorePage/Content/Title"));
  EXPECT_FALSE(back.Overlaps(storeTitle)) << "< BACK covers the store's title";
  EXPECT_GT(Ink(store, storeTitle), 0.05f) << "no store title drawn";
}

// The home page's tiles hold their bar and keys; the statistics sit inside their card; the
// level selection marks locked groups and the frontier level, and keeps lock badges off three-digit numbers.
TEST(ScreenLayout, LevelSelectionAndHomeTiles) {
  Harness h(PlayerAt(402));
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  ASSERT_TRUE(h.RunUntil(MainMenu, 10.0));
  h.RunFor(0.5);
  const platform::Picture home = h.Screenshot();
  h.Keep(home, "home_tiles");
  const Box gift = WindowBox(h, Ui()->mainMenu()->giftBoxBtn->gameObject());
  EXPECT_TRUE(WindowBox(h, Named("GiftBoxBtn/ProgressTrack")).Inside(gift)) << "the gift's bar hangs off its tile";
  const Box chest = WindowBox(h, Ui()->mainMenu()->chestBtn->gameObject());
  for (const platform::Image* key : Ui()->mainMenu()->menuChesskeyesImages) {
    EXPECT_TRUE(WindowBox(h, key->gameObject()).Inside(chest)) << "a key hangs off the chest's tile";
  }

  ASSERT_TRUE(h.Click(Named("LevelsTab")));
  h.RunFor(0.8);
  h.Keep(h.Screenshot(), "levels_page_stats");
  const Box card = WindowBox(h, Named("StatsPanel/Frame"));
  const float inset = 0.04f * static_cast<float>(home.width);
  for (int i = 0; i < 6; ++i) {
    const Box label = WindowBox(h, Named(("StatsPanel/Label" + std::to_string(i)).c_str()));
    const Box value = WindowBox(h, Named(("StatsPanel/Value" + std::to_string(i)).c_str()));
    EXPECT_GE(label.x0 - card.x0, inset) << "label " << i << " touches the card's edge";
    EXPECT_GE(card.x1 - value.x1, inset) << "value " << i << " touches the card's edge";
  }

  // The selection opens on the grid of the player's group; the group list is one tap back.
  ASSERT_TRUE(h.Click(Named("OpenLevelsBtn")));
  h.RunFor(1.4);
  const platform::Picture grid = h.Screenshot();
  h.Keep(grid, "level_grid");
  EXPECT_TRUE(Shown(platform::FindObject("Level403/CurrentMark")));
  EXPECT_FALSE(Shown(platform::FindObject("Level402/CurrentMark")));
  EXPECT_FALSE(Shown(platform::FindObject("Level404/CurrentMark")));
  const Box lock = WindowBox(h, Named("Level404/Lock"));
  ASSERT_TRUE(Shown(platform::FindObject("Level404/Lock")));
  EXPECT_FALSE(lock.Overlaps(WindowBox(h, Named("Level404/Number")))) << "the lock covers the number";
  EXPECT_GT(Ink(grid, WindowBox(h, Named("Level404/Number"))), 0.03f) << "no number drawn";

  ASSERT_TRUE(h.Click(Named("LevelsButtonDisplay/CloseBtn")));
  h.RunFor(1.0);
  h.Keep(h.Screenshot(), "level_groups");
  EXPECT_FALSE(Shown(platform::FindObject("Group3/Lock"))) << "the current group shows a lock";
  EXPECT_TRUE(Shown(platform::FindObject("Group4/Lock"))) << "a locked group shows no lock";
}

// A frontier in the first row: the grid opens with that row whole under the group's caption.
TEST(ScreenLayout, LevelGridOpensOnTheFirstRow) {
  Harness h(PlayerAt(2));
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  ASSERT_TRUE(h.RunUntil(MainMenu, 10.0));
  h.RunFor(1.0);  // the banner comes in and lifts the bottom bar
  ASSERT_TRUE(h.Click(Named("LevelsTab")));
  h.RunFor(0.8);
  ASSERT_TRUE(h.Click(Named("OpenLevelsBtn")));  // two taps from the menu, straight onto the grid
  h.RunFor(1.4);
  const platform::Picture grid = h.Screenshot();
  h.Keep(grid, "level_grid_first_row");
  // The grid's frame ends above the banner.
  const platform::GameObject* banner = platform::FindObject("AdCanvas/Banner");
  ASSERT_TRUE(Shown(banner));
  EXPECT_LE(WindowBox(h, Named("LevelsButtonDisplay/Frame")).y1, WindowBox(h, *banner).y0) << "the grid runs under the banner";
  const Box view = WindowBox(h, Named("LevelButtonScroller"));
  for (const char* level : {"Level1", "Level3", "Level4"}) {
    EXPECT_TRUE(WindowBox(h, Named(level)).Inside(view)) << level << " is cut off";
  }
  EXPECT_TRUE(Shown(platform::FindObject("Level3/CurrentMark")));
  const Box caption = WindowBox(h, Named("GroupCaption"));
  EXPECT_FALSE(caption.Overlaps(WindowBox(h, Named("Level1")))) << "the caption runs into the first row";
  EXPECT_GT(Ink(grid, caption), 0.03f) << "no caption drawn";
}

}  // namespace
}  // namespace ui_test
