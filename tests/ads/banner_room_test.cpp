// The banner takes the bottom of the screen: the main menu's and the game screen's bottom
// elements sit above it while it shows, go back when it hides, and taps still reach them.
#include <map>

#include "ads_fixture.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace {

platform::Rect RectOf(const std::string& name) {
  platform::GameObject* o = platform::FindObject(name);
  if (o == nullptr) {
    ADD_FAILURE() << name << " not found";
    return {};
  }
  return o->GetComponent<platform::RectTransform>()->WorldRect();
}

class BannerRoomTest : public AdsRunTest {
 protected:
  // Every element lies above the banner's top edge and a tap at its centre reaches it.
  void ExpectClearOfBanner(const std::vector<std::string>& names, const std::vector<std::string>& taps) {
    const platform::Rect banner = RectOf("AdCanvas/Banner");
    EXPECT_GT(banner.height, 0);
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      EXPECT_GE(RectOf(name).y, banner.yMax() - 0.5f);
    }
    for (const std::string& name : taps) {
      std::string error;
      EXPECT_TRUE(run().Tap(name, &error)) << name << ": " << error;
    }
  }
  std::map<std::string, platform::Rect> Rects(const std::vector<std::string>& names) {
    std::map<std::string, platform::Rect> out;
    for (const std::string& n : names) out[n] = RectOf(n);
    return out;
  }
  void ExpectSame(const std::map<std::string, platform::Rect>& before) {
    for (const auto& [name, r] : before) {
      SCOPED_TRACE(name);
      const platform::Rect now = RectOf(name);
      EXPECT_NEAR(now.x, r.x, 0.01f);
      EXPECT_NEAR(now.y, r.y, 0.01f);
      EXPECT_NEAR(now.width, r.width, 0.01f);
    }
  }
};

TEST_F(BannerRoomTest, MainMenuAndGameScreenMakeRoomAndGiveItBack) {
  ASSERT_TRUE(Start(Options()));
  run().Wait(1);
  const std::vector<std::string> menu = {"MainMenuBottomPanel", "HomeTab",      "StoreTab", "PlayBtn",
                                         "ballWatchAdBtn",      "ballRandomBtn"};

  // The banner is up from the start: the menu already sits above it.
  ASSERT_TRUE(sim().record().bannerShown) << "asked for by the purchase manager's start";
  const float room = sim().BannerRoom();
  EXPECT_GT(room, 0);
  ExpectClearOfBanner(menu, {"HomeTab", "StoreTab"});
  run().Wait(1);
  ExpectClearOfBanner({"ballWatchAdBtn", "ballRandomBtn"}, {"BallStoreBtn", "HomeTab"});
  run().Wait(1);
  const auto menuShown = Rects(menu);

  // Hidden, the bottom bar drops by the banner's height; shown again, all comes back.
  ads().HideBanner();
  run().Frames(2);
  EXPECT_EQ(sim().BannerRoom(), 0);
  EXPECT_NEAR(RectOf("MainMenuBottomPanel").y, menuShown.at("MainMenuBottomPanel").y - room, 0.5f);
  const auto menuHidden = Rects(menu);
  ads().ShowBanner();
  run().Frames(2);
  ASSERT_TRUE(sim().record().bannerShown);
  ExpectSame(menuShown);

  // The game screen, with the banner up from its first frame.
  std::string error;
  ASSERT_TRUE(run().Tap("PlayBtn", &error)) << error;
  run().Wait(2);
  const std::vector<std::string> game = {"PowerUpGameplayBtns", "UndoBtn", "HintBtn", "AddTubeBtn", "SkipBtn"};
  ExpectClearOfBanner(game, {"UndoBtn"});
  const auto gameShown = Rects(game);

  // Remove-ads hides the banner: everything goes back to its own place.
  ads().HideBanner();
  run().Frames(2);
  EXPECT_EQ(sim().BannerRoom(), 0);
  for (const auto& [name, r] : gameShown) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(RectOf(name).y, r.y - room, 0.5f);
  }
  ASSERT_TRUE(run().Tap("UndoBtn", &error)) << error;
  ASSERT_TRUE(run().Tap("PauseBtn", &error)) << error;
  ASSERT_TRUE(run().Tap("HomeBtn", &error)) << error;
  run().Wait(2);
  ExpectSame(menuHidden);
}

}  // namespace
