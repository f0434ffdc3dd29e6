// The screen manager's HUD refresh, panels, stuck help and interstitial places.
#include <gtest/gtest.h>

#include "ads/ads_manager_sort.h"
#include "economy/wallet.h"
#include "content/runner.h"
#include "economy/app_constant.h"
#include "levels/game_manager.h"
#include "levels/ui_manager.h"
#include "board/container_manager.h"
#include "presentation/setting_panel.h"
#include "platform/physics2d.h"
#include "platform/prefs.h"
#include "platform/sim/sim_ads.h"
#include "rewards/chest_panel.h"
#include "rewards/level_complete_panel.h"
#include "levels/levels_panel.h"
#include "levels/buy_powerup_gameplay_panel.h"
#include "platform/sim/sim_analytics.h"
#include "rewards/watch_video_button.h"
#include "scene/scene_fixture.h"
#include "services/remote_data_holder.h"

namespace {

using content::Runner;

class UiTest : public SceneTest {
 protected:
  // Each test begins with a running game on the main menu. ui and profile point into this first
  // scene, so a test that reloads the scene has to fetch them again through the singletons.
  void SetUp() override {
    SceneTest::SetUp();
    Start();
    ui = UiManager::instance;
    profile = &GameManager::GM->playerInfo;
    ASSERT_NE(ui, nullptr);
  }
  void TearDown() override {
    // Puts the default tuning back while the game still exists, so that the flags one test
    // publishes do not reach the next.
    CurrentRemoteDataHolder().Publish(RemoteData{});
    SceneTest::TearDown();
  }
  UiManager* ui = nullptr;
  PlayerInfo* profile = nullptr;
};

TEST_F(UiTest, BoosterCounts) {
  struct Case {
    int count;
    bool unlimited;
    const char* shown;
  };
  for (const Case& c :
       std::vector<Case>{{0, false, "0"}, {99, false, "99"}, {100, false, "99+"}, {250, false, "99+"}, {5, true, "\u221E"}}) {
    Booster* hint = profile->economy.GetBooster(BoostersType::hint);
    hint->SetCount(c.count);
    hint->isUnlimited = c.unlimited;
    ui->UpdateBoosterUI(BoostersType::hint);
    EXPECT_EQ(ui->gameScreen()->hintCountText->text, c.shown) << c.count;
  }
  profile->economy.GetBooster(BoostersType::skipelevel)->SetCount(7);
  ui->InitUI();
  EXPECT_EQ(ui->gameScreen()->skipLevelCountText->text, "7");
}

TEST_F(UiTest, KeysGiftBoxAndCaption) {
  profile->GetKeys()->SetCount(2);
  ui->UpdateChestClaimBtn();
  ui->UpdateKeysUI();
  EXPECT_EQ(ui->mainMenu()->ChestClaimText->text, "2 Keys");
  profile->GetKeys()->SetCount(1);
  ui->UpdateChestClaimBtn();
  EXPECT_EQ(ui->mainMenu()->ChestClaimText->text, "1 Key") << "one key is singular";
  profile->GetKeys()->SetCount(2);
  ui->UpdateChestClaimBtn();
  ASSERT_EQ(ui->mainMenu()->menuChesskeyesImages.size(), 3u);
  int lit = 0;
  // Each comparison adds 0 or 1, which makes lit the number of icons that use the active sprite.
  for (const platform::Image* key : ui->mainMenu()->menuChesskeyesImages) lit += key->sprite == ui->chestBonusPanel()->activekey;
  EXPECT_EQ(lit, 2);
  // Icons light up from the front: with two keys, the third one is the dark one.
  EXPECT_EQ(ui->mainMenu()->menuChesskeyesImages[2]->sprite, ui->chestBonusPanel()->deActivekey);
  profile->GetKeys()->SetCount(3);
  ui->UpdateChestClaimBtn();
  EXPECT_EQ(ui->mainMenu()->ChestClaimText->text, "CLAIM");
  // At three keys the chest can be claimed, and the animator on the button's parent draws
  // attention to it.
  EXPECT_TRUE(ui->mainMenu()->chestBtn->transform().parent()->gameObject().GetComponent<platform::Animator>()->enabled());

  platform::prefs::SetInt("RewardBoxProgress", 45);
  ui->UpdateProgressBarRewardBox();
  EXPECT_EQ(ui->mainMenu()->rewardProgressText->text, "45%");
  // The pref holds a percentage and the bar takes a fraction, so 45 becomes 0.45.
  EXPECT_FLOAT_EQ(ui->mainMenu()->rewardProgressBar->fillAmount, 0.45f);
  platform::prefs::SetInt("RewardBoxProgress", 100);
  ui->UpdateProgressBarRewardBox();
  EXPECT_EQ(ui->mainMenu()->rewardProgressText->text, "CLAIM");
  EXPECT_FLOAT_EQ(ui->mainMenu()->rewardProgressBar->fillAmount, 1.0f);

  runner_->Frames(1);
  EXPECT_EQ(ui->gameScreen()->levelText->text, "LEVEL: 1");
  EXPECT_EQ(ui->mainMenu()->spinClaimText->text, "CLAIM") << "a new player holds one spin";
}

// A grant changes the wallet only; the HUD, subscribed once when the scene started, shows it.
TEST_F(UiTest, TheHudFollowsTheWallet) {
  Wallet* wallet = ui->scene().wallet;
  ASSERT_NE(wallet, nullptr);
  EXPECT_EQ(wallet, Wallet::Loaded());
  EXPECT_EQ(wallet->ListenerCount(), 1u) << "the HUD listens once";
  profile->GetKeys()->SetCount(0);
  ui->UpdateChestClaimBtn();
  ASSERT_EQ(ui->mainMenu()->ChestClaimText->text, "0 Keys");
  RewardGoods keys;
  keys.type = RewardType::chest_keys;
  keys.chestKeyCount = 3;
  ASSERT_TRUE(WatchVideoButton::Grant(ui->scene(), keys));
  EXPECT_EQ(ui->mainMenu()->ChestClaimText->text, "CLAIM");
  int lit = 0;
  for (const platform::Image* key : ui->mainMenu()->menuChesskeyesImages) lit += key->sprite == ui->chestBonusPanel()->activekey;
  EXPECT_EQ(lit, 3);

  profile->economy.GetBooster(BoostersType::undo)->SetCount(4);
  wallet->Changed();
  EXPECT_EQ(ui->gameScreen()->undoCountText->text, "4");
  platform::prefs::SetInt("RewardBoxProgress", 30);
  wallet->Changed();
  EXPECT_EQ(ui->mainMenu()->rewardProgressText->text, "30%");
}

TEST_F(UiTest, OfferPopUpEveryFourthLevel) {
  for (int stored : {3, 4, 5}) {
    platform::prefs::SetInt("InAppPanelPopUp", stored);
    InputLock::Current()->ReleaseCover();
    for (platform::GameObject* p : ui->notices()->popUpInAppPanels) p->SetActive(false);
    ui->ShowInAppPopUpPanel();
    int shown = 0;
    for (platform::GameObject* p : ui->notices()->popUpInAppPanels) shown += p->activeSelf();
    EXPECT_EQ(shown, stored == 4 ? 1 : 0) << stored;
    EXPECT_EQ(Runner::PrefText("InAppPanelPopUp"), stored == 4 ? "0" : std::to_string(stored));
    EXPECT_EQ(AppConstant::isMainMenu(InputLock::Current()), stored == 4);
  }
}

TEST_F(UiTest, ConsentAnswerStoresNpa) {
  ui->OpenEULA(true);
  // The pref is the inverse of the answer: refusing stores 1 and accepting stores 0.
  ui->AceptEULA(false);
  EXPECT_EQ(Runner::PrefText("npa"), "1");
  EXPECT_FALSE(ui->notices()->eulaPanel->activeSelf());
  ui->AceptEULA(true);
  EXPECT_EQ(Runner::PrefText("npa"), "0");
}

TEST_F(UiTest, InterstitialsOnlyWhereTheTuningAllows) {
  const auto& requested = AdsManagerSort::instance->requestedPlacements();
  Do("tap PlayBtn");
  Do("wait 0.3");
  EXPECT_TRUE(requested.empty()) << "play is off by default";
  ui->OpenPausePanel();
  EXPECT_TRUE(AppConstant::isMainMenu(InputLock::Current()));
  ui->ClosePausePanel();
  ui->ResetLevel();
  runner_->Frames(2);
  EXPECT_TRUE(AdsManagerSort::instance->requestedPlacements().empty());
  bool replay = false;
  for (const auto& e : platform::SimAnalytics()->Events()) replay = replay || e.name == "replay_level";
  EXPECT_TRUE(replay) << "the replay is reported even without an interstitial";

  RemoteData all;
  all.play = all.restart = all.pause = all.mainMenu = true;
  CurrentRemoteDataHolder().Publish(all);
  UiManager* u = UiManager::instance;
  u->OpenPausePanel();
  u->ClosePausePanel();
  u->ShowAdOnHomeBtn();
  u->SetPlayButtonClick();
  u->GamePlay();
  u->ResetLevel();
  runner_->Frames(2);
  EXPECT_EQ(AdsManagerSort::instance->requestedPlacements(), (std::vector<std::string>{"pause", "mainMenu", "play", "restart"}));
  // Seconds into the run the start-up rule of the ad placement data holds every one back.
  EXPECT_EQ(platform::SimAds()->record().interstitialsShown, 0);
  platform::prefs::SetInt("RemoveAd", 1);
  platform::ClearLogLines();
  AdsManagerSort::instance->ShowInterstitial("pause");
  bool refused = false;
  for (const auto& l : platform::TakeLogLines()) refused = refused || l.text == "RemoveAdsPurchased no inter AD to be shown";
  EXPECT_TRUE(refused) << "no interstitial after remove-ads";
}

TEST_F(UiTest, HomeAndBackToTheGame) {
  Do("tap PlayBtn");
  Do("wait 0.3");
  Do("tap PauseBtn");
  EXPECT_TRUE(Has(runner_->Dump()["panels"], "PausePanel"));
  Do("tap PausePanel/Box/HomeBtn");
  Do("wait 0.3");
  platform::Json d = runner_->Dump();
  EXPECT_EQ(d["screen"], "main_menu");
  EXPECT_FALSE(Has(d["panels"], "PausePanel"));
  // The tubes take no taps on the main menu.
  const platform::Collider2D* area = ContainerManager::CM->containers[0]->gameObject().GetComponent<platform::Collider2D>();
  EXPECT_FALSE(area->enabled());
  Do("tap StoreTab");
  Do("wait 0.5");
  // The menu pages lie side by side on one strip, and a tab slides it to a fixed x. The wait
  // before lets the slide finish; checked earlier, the position would be somewhere between the
  // pages.
  EXPECT_NEAR(ui->mainMenu()->menuPanelScroll->transform().localPosition.x, UiManager::kStorePagePos, 1e-3f);
  Do("tap HomeTab");
  Do("wait 0.5");
  EXPECT_NEAR(ui->mainMenu()->menuPanelScroll->transform().localPosition.x, UiManager::kHomePagePos, 1e-3f);
  Do("tap PlayBtn");
  Do("wait 0.3");
  EXPECT_EQ(runner_->Dump()["screen"], "game");
  EXPECT_TRUE(area->enabled());
}

TEST_F(UiTest, GameScreenGemsShowTheProfileFromTheStart) {
  const std::string gems = std::to_string(profile->GetGems()->Count());
  // With a balance of 0, a label that was never filled from the profile could still look right.
  ASSERT_NE(gems, "0");
  // From the main menu's play button.
  Do("tap PlayBtn");
  Do("wait 0.3");
  ASSERT_EQ(runner_->Dump()["screen"], "game");
  EXPECT_EQ(ui->gameScreen()->gemsGameplayText->text, gems);
  // A replay loads straight onto the game screen.
  ui->ResetLevel();
  Do("wait 0.3");
  // The replay has built a new manager, so both the label and the expected balance are read from
  // the new scene and not through ui or profile.
  UiManager* reloaded = UiManager::instance;
  ASSERT_EQ(runner_->Dump()["screen"], "game");
  EXPECT_EQ(reloaded->gameScreen()->gemsGameplayText->text, std::to_string(GameManager::GM->playerInfo.GetGems()->Count()));
}

}  // namespace

namespace {

// Every piece the built game scene hands its components is there, and each panel was handed the
// same context; a context without a panel names it.
TEST_F(UiTest, SceneWiringIsComplete) {
  const SceneContext& scene = ui->scene();
  EXPECT_EQ(scene.Missing(), std::vector<std::string>{});
  const std::vector<const ScenePanel*> panels = {scene.gameScreen, scene.mainMenu, scene.pause,         scene.settings,
                                                 scene.notices,    scene.levels,   scene.levelComplete, scene.boosterPrompt};
  for (const ScenePanel* panel : panels) {
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->scene().ui, ui) << panel->gameObject().name;
    EXPECT_EQ(panel->scene().Missing(), std::vector<std::string>{}) << panel->gameObject().name;
  }
  SceneContext partial = scene;
  partial.gameScreen = nullptr;
  partial.settings = nullptr;
  EXPECT_EQ(partial.Missing(), (std::vector<std::string>{"game screen", "settings panel"}));
}

}  // namespace
