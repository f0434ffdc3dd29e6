// The store's pages, a reveal, the claim panel and the full gift box in the real window.
#include <gtest/gtest.h>

#include "economy/app_constant.h"
#include "levels/game_manager.h"
#include "levels/ui_manager.h"
#include "platform/scene.h"
#include "rewards/claim_rewardpanel.h"
#include "rewards/game_store_panel.h"
#include "rewards/gift_box_panel.h"
#include "ui_harness.h"

namespace ui_test {
namespace {

using platform::GameObject;

UiManager* Ui() { return UiManager::instance; }

bool Shown(const GameObject* o) { return o != nullptr && o->activeInHierarchy(); }

// Past the first-run card to the main menu.
bool ReachHome(Harness& h) {
  // Each round waits up to a second for the menu, then taps whatever is on show on the way there:
  // start, pause, home. No frame runs between the three lookups, so a panel opened by one tap is
  // usually answered in the next round. Eight rounds give up after about 8 x 1.6 = 12.8 seconds.
  for (int step = 0; step < 8; ++step) {
    const auto atHome = [] {
      return Ui() != nullptr && Shown(Ui()->mainMenu()->menuPanelScroll) && !Shown(&Ui()->gameScreen()->gameObject()) &&
             platform::FindObject("Tutorial") == nullptr;
    };
    if (h.RunUntil(atHome, 1.0)) return true;
    if (GameObject* start = platform::FindObject("StartBtn")) h.Click(*start);
    if (GameObject* pause = platform::FindObject("PauseBtn")) h.Click(*pause);
    if (GameObject* home = platform::FindObject("PausePanel/Box/HomeBtn")) h.Click(*home);
    h.RunFor(0.6);
  }
  return false;
}

Rgb CentreOf(const platform::Picture& shot, Harness& h, const GameObject& o) {
  // The rectangle's centre is in canvas units and has to become window pixels before it can index
  // the picture. The object must have a RectTransform, as the result is dereferenced unchecked.
  const platform::Vec2 c = h.app().CanvasToWindow(o.GetComponent<platform::RectTransform>()->WorldRect().center());
  return Average(shot, static_cast<int>(c.x), static_cast<int>(c.y), 4);
}

TEST(StoreScreens, PagesRevealClaimAndGiftBox) {
  HarnessOptions options;
  options.returningPlayer = true;
  Harness h(options);
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  ASSERT_TRUE(h.RunUntil([] { return Ui() != nullptr; }, 10.0));
  ASSERT_TRUE(ReachHome(h)) << "no main menu";

  // A player some way in: a few skins and backgrounds owned, one of them in use.
  PlayerInfo& p = GameManager::GM->playerInfo;
  // Enough for the random unlock further down, which must leave 1000, so it costs 500.
  p.GetGems()->SetCount(1500);
  for (ShapeType t : {ShapeType::SQUARE, ShapeType::STAR, ShapeType::HEXA_LINES, ShapeType::DONOUT}) {
    // This changes only the player's data; the store panel is brought up to date by the two Check
    // calls below, which therefore come after all the changes.
    p.economy.commodities.GetItemSkin(t)->isLocked = false;
  }
  for (BackgroundType t : {BackgroundType::BG2, BackgroundType::BG5, BackgroundType::BG6}) {
    p.economy.commodities.GetBackground(t)->isLocked = false;
  }
  // Both choices are among those just unlocked, and the checks below expect the "in use" markers
  // on these same two tiles.
  p.SetActiveItemSkin(ShapeType::STAR);
  p.SetActiveBackGround(BackgroundType::BG5);
  GameManager::GM->ApplySelectedBackground();
  GameStorePanel& store = *Ui()->storePanel();
  store.CheckUnlockedSkins();
  store.CheckBacgroundUnlocked();

  ASSERT_TRUE(h.Click(*platform::FindObject("StoreTab")));
  h.RunFor(0.8);
  const platform::Picture skins = h.Screenshot();
  h.Keep(skins, "store_skins");
  const GameObject* star = platform::FindObject("ballItems/1/STAR");
  const GameObject* locked = platform::FindObject("ballItems/1/TRIANGLE");
  ASSERT_NE(star, nullptr);
  ASSERT_NE(locked, nullptr);
  // The marker must be a child of the active skin's tile, so its parent tells which tile is
  // marked.
  EXPECT_EQ(store.activeBallStatus->transform().parent(), &star->transform());
  EXPECT_GT(InkOf(skins, h, *star), 0.15f) << "the owned skin's picture";
  const GameObject* lock = platform::FindObject("ballItems/1/TRIANGLE/Lock");
  ASSERT_TRUE(Shown(lock));
  EXPECT_GT(InkOf(skins, h, *lock), 0.2f) << "the lock of a locked tile";
  // Compared with SQUARE and not STAR, as STAR also carries the marker. A grey shift of 12 in each
  // channel gives sqrt(3 x 144), about 20.8, and passes; a shift of 11 gives about 19.1 and fails.
  EXPECT_GT(Distance(CentreOf(skins, h, *locked), CentreOf(skins, h, *platform::FindObject("ballItems/1/SQUARE"))), 20.0f)
      << "a locked tile looks unlike an owned one";

  // A random unlock in flight: the cover grows and turns over its tile.
  ASSERT_TRUE(h.Click(store.ballRandomBtn->gameObject()));
  // Long enough for the reveal to be under way and short enough that it has not ended, which the
  // next line confirms before the picture is taken.
  h.RunFor(0.55);
  ASSERT_TRUE(store.revealing());
  h.Keep(h.Screenshot(), "store_reveal");
  ASSERT_TRUE(h.RunUntil([&store] { return !store.revealing(); }, 3.0));
  EXPECT_EQ(p.GetGems()->Count(), 1000);

  ASSERT_TRUE(h.Click(*platform::FindObject("BackgroundStoreBtn")));
  h.RunFor(0.8);
  const platform::Picture backgrounds = h.Screenshot();
  h.Keep(backgrounds, "store_backgrounds");
  const GameObject* bg5 = platform::FindObject("backgroundItems/1/BG5");
  ASSERT_NE(bg5, nullptr);
  EXPECT_EQ(store.activeBackgroundStatus->transform().parent(), &bg5->transform());
  EXPECT_GT(InkOf(backgrounds, h, *platform::FindObject("backgroundItems/1/BG5/Picture")), 0.05f);

  // The claim panel with a skin.
  ClaimRewardpanel& claim = *Ui()->giftBoxPanel()->claimRewardPanel;
  RewardData skin;
  skin.isSkin = true;
  // The reward is set before the panel is switched on, so it never appears without one. Only
  // isSkin is filled in; the other fields keep their defaults.
  claim.SetReward(skin);
  claim.gameObject().SetActive(true);
  h.RunFor(1.0);
  const platform::Picture claimed = h.Screenshot();
  h.Keep(claimed, "claim_skin");
  EXPECT_GT(InkOf(claimed, h, claim.itemName->gameObject()), 0.05f) << "the skin's name";
  EXPECT_GT(InkOf(claimed, h, claim.rewardToGiveImg->gameObject()), 0.2f) << "the skin's picture";
  ASSERT_TRUE(h.Click(*platform::FindObject("ClaimRewardpanel/Box/closeBtn")));
  h.RunFor(0.4);

  // The full gift box, opened from the home page.
  prefs_table::RewardBoxProgress.Set(100);
  ASSERT_TRUE(h.Click(*platform::FindObject("HomeTab")));
  h.RunFor(0.6);
  ASSERT_TRUE(h.Click(*platform::FindObject("GiftBoxBtn")));
  h.RunFor(0.9);
  const platform::Picture gift = h.Screenshot();
  h.Keep(gift, "gift_box_full");
  GiftBoxPanel& box = *Ui()->giftBoxPanel();
  EXPECT_EQ(box.progressBartext->text, "Tap Claim to get Reward");
  EXPECT_TRUE(Shown(&box.claimBtn->gameObject()));
  EXPECT_GT(InkOf(gift, h, box.claimBtn->gameObject()), 0.05f);
}

}  // namespace
}  // namespace ui_test
