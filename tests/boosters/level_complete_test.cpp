#include "rewards/watch_video_button.h"
#include "services/in_app_review.h"
#include "rewards/level_complete_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "economy/app_constant.h"
#include "fixture.h"
#include "levels/power_up_manager.h"
#include "solver/puzzle_solver.h"
#include "rewards/gems_bar_multiplayer.h"
#include "services/remote_data.h"

namespace {

// The steps agree with whole-number division of 100: 100 / 10 = 10 and 100 / 3 = 33. A setting of
// 0 gives a step of 0 instead of dividing by zero, and 95 + 10 is capped at 100.
TEST(LevelCompleteRules, GiftBoxStepsAndShortestTexts) {
  EXPECT_EQ(LevelCompletePanel::GiftboxStep(10), 10);
  EXPECT_EQ(LevelCompletePanel::GiftboxStep(3), 33);
  EXPECT_EQ(LevelCompletePanel::GiftboxStep(0), 0);
  EXPECT_EQ(LevelCompletePanel::NextRewardBoxProgress(95, 10), 100);
  EXPECT_EQ(LevelCompletePanel::ShortestText(12.0f), "12");
  EXPECT_EQ(LevelCompletePanel::ShortestText(37.0f), "37");
  EXPECT_EQ(LevelCompletePanel::ShortestText(0.5f), "0.5");
}

// A panel with the elements the reward-box and claim operations touch.
class LevelCompletePanelTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Built inactive, as in the scene: the level manager shows it.
    platform::GameObject* root = platform::CreateGameObject("LevelCompletePanel");
    root->SetActive(false);
    panel_ = root->AddComponent<LevelCompletePanel>();
    SceneContext scene;
    scene.gm = gm_;
    scene.profile = &gm_->playerInfo;
    scene.wallet = &gm_->wallet;
    scene.play = gm_;
    panel_->Bind(scene);
    auto text = [root](const char* name) {
      return platform::CreateGameObject(name, &root->transform())->AddComponent<platform::Text>();
    };
    auto button = [root](const char* name) {
      return platform::CreateGameObject(name, &root->transform())->AddComponent<platform::Button>();
    };
    panel_->rewardBoxProgressText = text("BoxText");
    panel_->collectGemsText = text("GemsText");
    panel_->movestext = text("Moves");
    panel_->bestMovesText = text("Best");
    panel_->leveltext = text("Level");
    panel_->adVideoCoinText = text("AdCoins");
    panel_->rewardBoxProgress = platform::CreateGameObject("BoxBar", &root->transform())->AddComponent<platform::Image>();
    panel_->claimGiftBoxBtn = button("ClaimGiftBox");
    panel_->CollectBtn = button("Collect");
    panel_->chestButton = button("Chest");
    panel_->spinButton = button("Spin");
    panel_->claimProgressBox = platform::CreateGameObject("Box", &root->transform());
    attention_ = panel_->claimProgressBox->AddComponent<platform::Animator>();
  }
  bool Shown(platform::Component* c) const { return c->gameObject().activeSelf(); }

  LevelCompletePanel* panel_ = nullptr;
  platform::Animator* attention_ = nullptr;
};

TEST_F(LevelCompletePanelTest, StarRatioGemsAndMovesText) {
  auto* powerUps = gm_->gameObject().AddComponent<PowerUpManager>();
  PuzzuleSolver solver;
  gm_->powerUpManager = powerUps;
  gm_->puzzleSolver = &solver;
  SceneContext scene = panel_->scene();
  scene.moves = &powerUps->moves;
  panel_->Bind(scene);
  struct Case {
    int best;
    int moves;
    float ratio;  // to 1e-4; 1 exactly
    const char* gems;
    bool green;
  };
  const Case cases[] = {
      {10, 10, 1.0f, "50", true},       // at the best count
      {10, 11, 0.90909f, "50", false},  // still the top band
      {10, 16, 0.625f, "37", false},    // middle band
      {10, 31, 0.32258f, "25", false},  // lowest band
      {66, 67, 1.0f, "50", false},      // 0.98507... is not below 0.985
      {33, 100, 0.33f, "25", false},    // exactly 0.33: one star
      {66, 100, 0.66f, "37", false},    // exactly 0.66: two stars
      {10, 20, 0.5f, "37", false},      // twice the best count
      {12, 8, 1.0f, "50", true},        // fewer moves than the best count
      {5, 0, 1.0f, "50", true},         // no move: infinity becomes 1
  };
  panel_->starProgress = platform::CreateGameObject("Stars", &panel_->transform())->AddComponent<platform::Image>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.best) + " / " + std::to_string(c.moves));
    solver.bestMoves = c.best;
    powerUps->moves.assign(static_cast<size_t>(c.moves), Move{});
    panel_->gameObject().SetActive(true);
    panel_->CheckStars();
    if (c.ratio == 1.0f) {
      EXPECT_EQ(panel_->setStarsPercentage, 1.0f);
    } else {
      EXPECT_NEAR(panel_->setStarsPercentage, c.ratio, 1e-4f);
    }
    EXPECT_EQ(panel_->collectGemsText->text, c.gems);
    EXPECT_EQ(panel_->movestext->text, "YOUR MOVES: " + std::to_string(c.moves));
    EXPECT_EQ(panel_->bestMovesText->text, "BEST MOVES: " + std::to_string(c.best));
    EXPECT_EQ(panel_->movestext->color == panel_->green, c.green);
    EXPECT_EQ(panel_->movestext->color == panel_->red, !c.green);
    app_->RunFor(1.05);
    EXPECT_NEAR(panel_->starProgress->fillAmount, c.ratio, 1e-4f) << "the star bar fills to the ratio";
    panel_->gameObject().SetActive(false);
  }
  // Just below the rounding edge; no best count and no move gives no number, the top band.
  EXPECT_LT(LevelCompletePanel::StarRatio(65, 66), 1.0f);
  const float none = LevelCompletePanel::StarRatio(0, 0);
  EXPECT_TRUE(std::isnan(none));
  EXPECT_EQ(LevelCompletePanel::GemsForRatio(none, RemoteData{}), 50.0f);
  gm_->powerUpManager = nullptr;
  gm_->puzzleSolver = nullptr;
}

TEST_F(LevelCompletePanelTest, PulsesAndSpinningDecoration) {
  panel_->tapToContinueText = platform::CreateGameObject("Tap", &panel_->transform())->AddComponent<platform::Text>();
  platform::GameObject* ad = platform::CreateGameObject("Ad", &panel_->transform());
  panel_->adButton = ad->AddComponent<WatchVideoButton>();
  panel_->spiralRewardBox = platform::CreateGameObject("Spiral", &panel_->transform());
  panel_->gameObject().SetActive(true);
  EXPECT_EQ(panel_->adButton->gemsCount, 100);
  app_->RunFor(0.5);
  EXPECT_NEAR(panel_->tapToContinueText->color.a, 0.5f, 0.01f);
  app_->RunFor(0.1);
  EXPECT_NEAR(ad->transform().localScale.x, 1.2f, 0.01f);
  app_->RunFor(0.4);
  EXPECT_NEAR(panel_->tapToContinueText->color.a, 1.0f, 0.01f);
  app_->RunFor(0.2);
  EXPECT_NEAR(ad->transform().localScale.x, 1.0f, 0.01f);
  EXPECT_NEAR(panel_->spiralRewardBox->transform().localEulerZ, 22.5f, 0.5f) << "18.75 degrees per second";
}

TEST_F(LevelCompletePanelTest, RewardBoxFillsInWholeSteps) {
  struct Case {
    int fillAfterLevels;
    int levelsToFull;
    int stepShown;
  };
  // With 3 the step is 33, so three levels reach only 99 and the fourth, at 132, is capped to 100.
  // That is why it takes four levels to fill the box.
  for (const Case c : {Case{10, 10, 10}, Case{3, 4, 33}}) {
    SCOPED_TRACE(c.fillAfterLevels);
    // Progress is kept in prefs, so the second case would otherwise start from the full box of the
    // first.
    prefs_table::RewardBoxProgress.Set(0);
    RemoteData tuning;
    tuning.giftbox_fill_after_levels = c.fillAfterLevels;
    CurrentRemoteDataHolder().Publish(tuning);
    for (int level = 1; level <= c.levelsToFull; ++level) {
      panel_->CheckRewardScreen();
      const int expected = std::min(level * c.stepShown, 100);
      EXPECT_EQ(prefs_table::RewardBoxProgress.Get(), expected) << "level " << level;
      EXPECT_EQ(panel_->rewardBoxProgressText->text, std::to_string(expected) + "%");
      EXPECT_EQ(Shown(panel_->claimGiftBoxBtn), expected >= 100) << "level " << level;
      EXPECT_EQ(attention_->enabled(), expected >= 100);
    }
    EXPECT_EQ(prefs_table::RewardBoxProgress.Get(), 100);
  }
  // The bar runs from the old share to the new one over a second.
  prefs_table::RewardBoxProgress.Set(40);
  // Default tuning adds 10 a level, so 40 becomes 50 and the bar runs from 0.4 to 0.5. The panel
  // is shown first and the bar is read once before any frame has run, to catch its starting value.
  CurrentRemoteDataHolder().Publish(RemoteData{});
  panel_->gameObject().SetActive(true);
  panel_->CheckRewardScreen();
  EXPECT_FLOAT_EQ(panel_->rewardBoxProgress->fillAmount, 0.4f);
  app_->RunFor(1.05);
  EXPECT_FLOAT_EQ(panel_->rewardBoxProgress->fillAmount, 0.5f);

  // The gift box pays out and empties the box.
  prefs_table::RewardBoxProgress.Set(100);
  // The argument is the new progress, not an amount to add: 0 empties a full box, and 140 further
  // down is stored as 100.
  panel_->UpdateRewardBoxProgress(0);
  EXPECT_EQ(prefs_table::RewardBoxProgress.Get(), 0);
  EXPECT_FALSE(Shown(panel_->claimGiftBoxBtn));
  EXPECT_TRUE(Shown(panel_->CollectBtn));
  EXPECT_FALSE(attention_->enabled());
  panel_->UpdateRewardBoxProgress(140);
  EXPECT_EQ(prefs_table::RewardBoxProgress.Get(), 100);
}

TEST_F(LevelCompletePanelTest, ChestAndSpinButtonsNeedMoreThanTwo) {
  for (int held : {2, 3}) {
    gm_->playerInfo.GetKeys()->SetCount(held);
    gm_->playerInfo.GetSpins()->SetCount(held);
    panel_->CalculateStars();
    EXPECT_EQ(Shown(panel_->chestButton), held > 2);
    EXPECT_EQ(Shown(panel_->spinButton), held > 2);
  }
  // Both kinds of the star step add it, so calling both adds it twice.
  prefs_table::RewardBoxProgress.Set(0);
  // The loop above has already added to the progress, hence the reset to 0. Each call then adds
  // the default step of 10, which makes 20.
  panel_->CalculateStars();
  panel_->CheckRewardScreen();
  EXPECT_EQ(prefs_table::RewardBoxProgress.Get(), 20);
}

TEST_F(LevelCompletePanelTest, ShownWritesTextsAndAsksForReviewEveryFifthLevel) {
  SceneContext scene;
  scene.run.review = platform::CreateGameObject("InAppReview")->AddComponent<InAppReview>();
  for (int level : {0, 1, 4, 5, 10, 11}) {
    SCOPED_TRACE(level);
    prefs_table::currentLevel.Set(level);
    platform::GameObject* root = platform::CreateGameObject("Panel");
    root->SetActive(false);
    auto* p = root->AddComponent<LevelCompletePanel>();
    p->Bind(scene);
    p->leveltext = platform::CreateGameObject("L", &root->transform())->AddComponent<platform::Text>();
    p->adVideoCoinText = platform::CreateGameObject("A", &root->transform())->AddComponent<platform::Text>();
    platform::ClearLogLines();
    root->SetActive(true);
    EXPECT_EQ(platform::LogContains("Launch in app review"), level % 5 == 0);
    EXPECT_EQ(p->leveltext->text, "LEVEL " + std::to_string(level + 1) + " CLEARED");
    EXPECT_EQ(p->adVideoCoinText->text, "100");
    // Only the first show of the scene asks.
    root->SetActive(false);
    platform::ClearLogLines();
    root->SetActive(true);
    EXPECT_FALSE(platform::LogContains("Launch in app review"));
  }
}

TEST_F(LevelCompletePanelTest, CollectCreditsOnceAndMultiplierSetsTheAdClaim) {
  Gems().SetCount(100);
  panel_->gameObject().SetActive(true);
  panel_->CheckStars();  // no move, no best count: the top band
  EXPECT_EQ(panel_->gemsToGive, 50.0f);
  EXPECT_EQ(panel_->collectGemsText->text, "50");
  // The second call stands for a double tap. The balance goes from 100 to 150 and stays there, and
  // the button is no longer interactable.
  panel_->CollectAndContinue();
  panel_->CollectAndContinue();
  EXPECT_EQ(Gems().Count(), 150);
  EXPECT_FALSE(panel_->CollectBtn->interactable);

  GemsBarMultiplayer* bar = platform::CreateGameObject("Bar")->AddComponent<GemsBarMultiplayer>();
  bar->levelCompletePanel = panel_;
  // The multiplier works on the gems currently on offer: 37 * 3 = 111, written both to the claim
  // amount and to its text.
  panel_->gemsToGive = 37;
  bar->AddCoin(3);
  EXPECT_EQ(panel_->SetCoin, 111);
  EXPECT_EQ(panel_->adVideoCoinText->text, "111");
}

}  // namespace
