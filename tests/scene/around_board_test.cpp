// The flows around the board: the gift box, the level-complete card, the end of the catalogue, a
// level the game refuses, the spin wheel's labels and the store's sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "economy/app_constant.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "economy/player_info.h"
#include "rewards/gift_box_panel.h"
#include "services/remote_data_holder.h"
#include "rewards/level_complete_panel.h"
#include "solver/puzzle_solver.h"
#include "levels/ui_manager.h"
#include "platform/device.h"
#include "platform/headless/headless_audio.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene/scene_fixture.h"

namespace {

using content::Runner;
using platform::Json;

bool Played(const std::string& clip) {
  const std::vector<std::string> played = platform::HeadlessAudio()->PlayedClips();
  return std::find(played.begin(), played.end(), clip) != played.end();
}

bool Shown(const char* nameOrPath) {
  const platform::GameObject* o = platform::FindObject(nameOrPath, true);
  return o != nullptr && o->activeInHierarchy();
}

// The shown captions that name a level ("LEVEL 4", "Level 4", "LEVEL: 4").
std::vector<std::string> CaptionsNaming(int level) {
  std::vector<std::string> found;
  const std::string n = std::to_string(level);
  platform::Engine::Current().ForEachObject(
      [&](platform::GameObject& o) {
        const auto* t = o.GetComponent<platform::Text>();
        if (t == nullptr || !o.activeInHierarchy()) return;
        std::string upper = t->text;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const std::string& form : {"LEVEL " + n, "LEVEL: " + n}) {
          const size_t at = upper.find(form);
          if (at != std::string::npos && (at + form.size() == upper.size() || !std::isdigit(upper[at + form.size()]))) {
            found.push_back(o.Path() + ": " + t->text);
          }
        }
      },
      false);
  return found;
}

class AroundBoard : public SceneTest {
 protected:
  // Plays the current level's plan to the win and waits for the level-complete card.
  void WinLevel(Runner& r) {
    // Every move of the plan but the last to its end; the last one frame by frame, up to the
    // frame the card shows.
    const PuzzuleSolver* solver = GameManager::GM->puzzleSolver;
    ASSERT_NE(solver, nullptr);
    for (int i = 0; i < 600 && (!solver->answers || solver->solveAgain); ++i) r.Frames(1);
    ASSERT_TRUE(solver->answers) << "no plan: " << r.Dump().dump();
    const int left = static_cast<int>(solver->answers->size()) - solver->movesPlayedFromSolver;
    std::string error;
    ASSERT_TRUE(r.PlayPlan(&error, left - 1)) << error;
    const MoveItemPS last = solver->answers->back();
    ASSERT_TRUE(r.TapTube(last.origin.id, &error)) << error;
    ASSERT_TRUE(r.TapTube(last.destination.id, &error)) << error;
    for (int i = 0; i < 1200 && !Shown("LevelCompletePanel"); ++i) r.Frames(1);
    ASSERT_TRUE(Shown("LevelCompletePanel"));
  }
};

TEST_F(AroundBoard, TheGiftBoxShowsTheStoredProgressEveryTimeItIsShown) {
  Runner& r = Start(Options({{"IsTutorialOn", "0"}, {"RewardBoxProgress", "90"}}));
  GiftBoxPanel& gift = *UiManager::instance->giftBoxPanel();
  Do("tap GiftBoxBtn");
  r.Wait(0.5);
  EXPECT_EQ(gift.progressBartext->text, "90%");
  EXPECT_FALSE(gift.claimBtn->gameObject().activeSelf());
  Do("tap GiftBoxPanel/Box/closeBtn");
  r.Wait(0.5);
  Do("tap PlayBtn");
  r.Wait(0.3);
  WinLevel(r);
  r.Wait(3);
  Do("tap ClaimGiftBoxBtn");
  r.Wait(0.5);
  EXPECT_EQ(gift.progressBartext->text, GiftBoxPanel::kReadyText);
  EXPECT_TRUE(Shown("GiftBoxPanel/Box/claimBtn"));
  EXPECT_FALSE(Shown("GiftBoxPanel/Box/watchAdBtn"));
}

TEST_F(AroundBoard, AFullGiftBoxAtLevelCompleteOffersOnlyTheGiftThenCollect) {
  Runner& r = Start(Options({{"IsTutorialOn", "0"}, {"RewardBoxProgress", "90"}}));
  Do("tap PlayBtn");
  r.Wait(0.3);
  WinLevel(r);
  // The stars fill over a second after the card pops in; its buttons take taps from then on.
  r.Wait(1.35);
  EXPECT_TRUE(Shown("ClaimGiftBoxBtn"));
  EXPECT_FALSE(Shown("CollectBtn")) << "the full box is opened first";
  EXPECT_FALSE(Shown("TapCollectText"));
  Do("tap ClaimGiftBoxBtn");
  r.Wait(0.5);
  Do("tap GiftBoxPanel/Box/claimBtn");
  r.Wait(GiftBoxPanel::kClaimDelay + 0.2);
  Do("tap ClaimRewardpanel/Box/closeBtn");
  r.Wait(1.0);
  ASSERT_TRUE(Shown("CollectBtn")) << "after the gift, the way on";
  EXPECT_FALSE(Shown("ClaimGiftBoxBtn"));
  ASSERT_TRUE(Shown("TapCollectText"));
  const platform::Text* prompt = platform::FindObject("TapCollectText")->GetComponent<platform::Text>();
  float lowest = 1, highest = 0;
  for (int i = 0; i < 20; ++i) {
    r.Wait(0.05);
    lowest = std::min(lowest, prompt->color.a);
    highest = std::max(highest, prompt->color.a);
  }
  EXPECT_LT(lowest, 0.7f) << "TAP COLLECT pulses";
  EXPECT_GT(highest, 0.9f);
}

TEST_F(AroundBoard, TheCardsButtonsTakeTapsOnceTheStarsHaveFilled) {
  Runner& r = Start();
  Do("tap PlayBtn");
  r.Wait(0.3);
  WinLevel(r);
  r.Wait(1.35);
  ASSERT_TRUE(Shown("CollectBtn"));
  EXPECT_FALSE(Shown("ClaimGiftBoxBtn"));
  const int level = r.Dump()["level"];
  Do("tap CollectBtn");
  r.Wait(0.5);
  EXPECT_EQ(r.Dump()["level"], level + 1);
}

// A box emptied elsewhere while its card waits, or closed without a claim, never leaves the card
// without a way on.
TEST_F(AroundBoard, ClosingTheFullGiftBoxUnclaimedGivesTheCardItsCollect) {
  Runner& r = Start(Options({{"IsTutorialOn", "0"}, {"RewardBoxProgress", "90"}}));
  Do("tap PlayBtn");
  r.Wait(0.3);
  WinLevel(r);
  r.Wait(1.35);
  Do("tap ClaimGiftBoxBtn");
  r.Wait(0.5);
  Do("tap GiftBoxPanel/Box/closeBtn");
  r.Wait(0.5);
  EXPECT_TRUE(Shown("CollectBtn"));
  EXPECT_TRUE(Shown("ClaimGiftBoxBtn")) << "the gift still waits";
}

TEST_F(AroundBoard, StoreButtonsPlayTheStoreClick) {
  Runner& r = Start();
  Do("tap StoreTab");
  r.Wait(0.6);
  Do("tap PowerUpStoreBtn");
  r.Wait(0.3);
  for (const char* button : {"gems1/BuyBtn", "gems4/BuyBtn"}) {
    SCOPED_TRACE(button);
    platform::HeadlessAudio()->ClearEvents();
    std::string error;
    ASSERT_TRUE(r.Tap(button, &error)) << error;
    EXPECT_TRUE(Played("ShopUIBtnClick"));
    r.Wait(3);
  }
}

TEST_F(AroundBoard, AfterTheLastLevelTheNoticeShowsOnceAndTheMenuStaysUsable) {
  Runner& r = Start(Options({{"IsTutorialOn", "0"}, {"currentLevel", "2"}, {"maxLevelsPlayed", "2"}}));
  Do("tap PlayBtn");
  r.Wait(0.3);
  WinLevel(r);
  r.Wait(1.5);
  Do("tap CollectBtn");
  r.Wait(0.6);
  Json d = r.Dump();
  ASSERT_TRUE(Has(d["panels"], "AllLevelsDonePanel")) << "shown after the last win";
  EXPECT_EQ(CaptionsNaming(4), std::vector<std::string>{});
  Do("tap AllLevelsDonePanel/Box/HomeBtn");
  r.Wait(0.5);
  d = r.Dump();
  EXPECT_EQ(d["screen"], "main_menu");
  EXPECT_FALSE(Has(d["panels"], "AllLevelsDonePanel"));
  EXPECT_EQ(CaptionsNaming(4), std::vector<std::string>{});

  // Every later start opens on a usable menu.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    Restart(Options({{"IsTutorialOn", "0"}}));
    d = runner_->Dump();
    EXPECT_TRUE(LogHas(d, "Game Ended"));
    EXPECT_EQ(d["screen"], "main_menu");
    EXPECT_FALSE(Has(d["panels"], "AllLevelsDonePanel")) << "once, not at every start";
    EXPECT_EQ(CaptionsNaming(4), std::vector<std::string>{});
    Do("tap LevelsTab");
    runner_->Wait(0.3);
    Do("tap OpenLevelsBtn");  // straight onto the grid of the last group: the only one here
    runner_->Wait(0.5);
    EXPECT_EQ(CaptionsNaming(4), std::vector<std::string>{});
    Do("tap Level2");
    runner_->Wait(0.5);
    d = runner_->Dump();
    EXPECT_EQ(d["screen"], "game");
    EXPECT_EQ(d["level"], 1) << "any level replays";
    EXPECT_EQ(d["tubes"].size(), 5u);
    // Back past the end for the next round: the stored level is the catalogue's end again.
    platform::prefs::SetInt(AppConstant::currentLevel, 3);
    platform::prefs::Save();
  }
  // PLAY past the end starts level 1.
  Restart(Options({{"IsTutorialOn", "0"}}));
  const platform::Text* caption = platform::FindObject("PlayBtn/Text")->GetComponent<platform::Text>();
  EXPECT_EQ(caption->text, "PLAY LEVEL 1");
  Do("tap StoreTab");
  runner_->Wait(0.5);
  EXPECT_EQ(runner_->Dump()["screen"], "main_menu");
  Do("tap HomeTab");
  runner_->Wait(0.5);
  Do("tap PlayBtn");
  runner_->Wait(0.6);
  d = runner_->Dump();
  EXPECT_EQ(d["screen"], "game");
  EXPECT_EQ(d["level"], 0);
  EXPECT_EQ(d["tubes"].size(), 4u);
}

TEST_F(AroundBoard, ACatalogueLevelTheGameRefusesSaysWhyAndOffersSkipAndHome) {
  const std::string catalogue = dir_ + "/refused.json";
  // Level 2 holds fewer colours than its three full tubes need.
  std::ofstream(catalogue)
      << R"({"levels": [)"
         R"({"levelNumber": 1, "starsEarned": 0, "containerCount": 4, "itemCount": 2, "items": [0, 1, 0, 1, 1, 0, 1, 0]},)"
         R"({"levelNumber": 2, "starsEarned": 0, "containerCount": 5, "itemCount": 3, "items": [2, 3, 0]},)"
         R"({"levelNumber": 3, "starsEarned": 0, "containerCount": 4, "itemCount": 2, "items": [1, 0, 1, 0, 0, 1, 0, 1]}]})";
  content::RunnerOptions o = Options({{"IsTutorialOn", "0"}, {"currentLevel", "1"}, {"maxLevelsPlayed", "1"}});
  o.catalogueFile = catalogue;
  Runner& r = Start(o);
  Do("tap PlayBtn");
  r.Wait(0.5);
  Json d = r.Dump();
  ASSERT_TRUE(Has(d["panels"], "LevelRefusedPanel")) << d["log"];
  const std::string why = platform::FindObject("LevelRefusedPanel/Box/Message")->GetComponent<platform::Text>()->text;
  EXPECT_NE(why.find("Level 2"), std::string::npos) << why;
  EXPECT_NE(why.find("items holds 3 colours"), std::string::npos) << why;
  Do("tap LevelRefusedPanel/Box/HomeBtn");
  r.Wait(0.5);
  d = r.Dump();
  EXPECT_EQ(d["screen"], "main_menu");
  EXPECT_FALSE(Has(d["panels"], "LevelRefusedPanel"));
  Do("tap PlayBtn");
  r.Wait(0.5);
  Do("tap LevelRefusedPanel/Box/SkipBtn");
  r.Wait(1.0);
  d = r.Dump();
  EXPECT_EQ(d["level"], 2);
  EXPECT_EQ(d["screen"], "game");
  EXPECT_EQ(d["tubes"].size(), 4u);
  EXPECT_FALSE(Has(d["panels"], "LevelRefusedPanel"));
}

// The focus walks only over what a tap could reach now: on screen, shown, not covered.
TEST_F(AroundBoard, KeyboardFocusOnlyVisitsButtonsATapCouldReach) {
  Runner& r = Start();
  const platform::Vec2 screen = platform::ScreenSize();
  const auto check = [&](const char* where) -> size_t {
    SCOPED_TRACE(where);
    const std::vector<platform::Button*> all = platform::KeyboardFocus::Focusable();
    EXPECT_FALSE(all.empty());
    for (platform::Button* b : all) {
      platform::Vec2 at;
      EXPECT_TRUE(platform::Input().ScreenPointOf(b->gameObject(), at));
      EXPECT_LE(std::abs(at.x), screen.x * 0.5f) << b->gameObject().Path();
      EXPECT_LE(std::abs(at.y), screen.y * 0.5f) << b->gameObject().Path();
    }
    return all.size();
  };
  check("home page");
  // SPIN within a few presses: the home page's own buttons and the bottom bar, nothing else.
  int presses = 0;
  for (; presses < 20; ++presses) {
    Do("key tab");
    const platform::Button* focused = platform::KeyboardFocus::Current();
    ASSERT_NE(focused, nullptr);
    if (focused->gameObject().name == "SpinBtn") break;
  }
  EXPECT_LT(presses, 4) << "Tab presses to reach SPIN";
  Do("tap StoreTab");
  r.Wait(0.6);
  const size_t store = check("store page");
  EXPECT_LT(store, 20u) << "only the store page's shown tiles and buttons";
  for (platform::Button* b : platform::KeyboardFocus::Focusable()) {
    EXPECT_EQ(b->gameObject().Path().find("HomePage"), std::string::npos) << b->gameObject().Path();
  }
  Do("key return");  // the focused store button is one a tap reaches
}

// Screen operations bound where a player looks for them.
TEST_F(AroundBoard, TheBoosterShopSettingsAndStoreWaysAreReachable) {
  Runner& r = Start();
  // The tabs give under the finger.
  Do("tap LevelsTab");
  r.Frames(1);
  EXPECT_LT(platform::FindObject("LevelsTab")->transform().localScale.x, 0.9f);
  r.Wait(0.4);
  EXPECT_FLOAT_EQ(platform::FindObject("LevelsTab")->transform().localScale.x, 1.0f);
  // The levels page leads to the store's boosters.
  Do("tap GetBoostersBtn");
  r.Wait(0.6);
  EXPECT_TRUE(Shown("powerUpStore"));
  EXPECT_FALSE(Shown("ballStore"));
  Do("tap BallStoreBtn");
  r.Wait(0.3);
  Do("tap PowerUpStoreBtn");
  r.Wait(0.3);
  EXPECT_TRUE(Shown("powerUpStore"));

  // The settings: the personalised-ads question again.
  Do("tap SettingsTab");
  r.Wait(0.5);
  Do("tap AdChoicesBtn");
  r.Wait(0.5);
  EXPECT_TRUE(Shown("EulaPanel"));
  EXPECT_FALSE(Shown("SettingsPanel"));
  Do("tap DeclineBtn");
  r.Wait(0.3);
  EXPECT_EQ(Runner::PrefText("npa"), "1");
  EXPECT_FALSE(Shown("EulaPanel"));

  // On the game screen: the pause panel's settings, and the booster prompt's booster shop.
  Do("tap HomeTab");
  r.Wait(0.4);
  Do("tap PlayBtn");
  r.Wait(0.5);
  Do("tap PauseBtn");
  r.Wait(0.4);
  Do("tap PausePanel/Box/SettingsBtn");
  r.Wait(0.5);
  EXPECT_TRUE(Shown("SettingsPanel"));
  Do("tap SettingsPanel/Box/CloseBtn");
  r.Wait(0.5);
  EXPECT_FALSE(Shown("SettingsPanel"));
  EXPECT_TRUE(Shown("PausePanel")) << "back to the pause panel";
  Do("tap ResumeBtn");
  r.Wait(0.4);

  PlayerInfo& profile = GameManager::GM->playerInfo;
  profile.economy.GetBooster(BoostersType::hint)->SetCount(0);
  profile.GetGems()->SetCount(0);
  Do("tap HintBtn");
  r.Wait(0.5);
  ASSERT_TRUE(Shown("BuyPowerupGameplayPanel"));
  profile.GetGems()->SetCount(100);
  Do("tap AllBoostersBtn");
  r.Wait(0.5);
  EXPECT_FALSE(Shown("BuyPowerupGameplayPanel"));
  ASSERT_TRUE(Shown("GameplayPowerupPanel"));
  EXPECT_TRUE(r.Dump()["isMainMenu"].get<bool>()) << "the panel covers the tubes";
  const int undo = profile.economy.GetBooster(BoostersType::undo)->Count();
  Do("tap UndoBuyBtn");
  r.Wait(0.3);
  EXPECT_EQ(profile.economy.GetBooster(BoostersType::undo)->Count(), undo + 1);
  EXPECT_EQ(profile.GetGems()->Count(), 100 - CurrentRemoteData()->gems_undo);
  EXPECT_FALSE(platform::FindObject("SkipBuyBtn")->GetComponent<platform::Button>()->interactable) << "too few gems";
  Do("tap GameplayPowerupPanel/Box/CloseBtn");
  r.Wait(0.3);
  EXPECT_FALSE(Shown("GameplayPowerupPanel"));
  EXPECT_FALSE(r.Dump()["isMainMenu"].get<bool>());
}

}  // namespace
