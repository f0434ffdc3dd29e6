#include "rewards/level_complete_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "economy/app_constant.h"
#include "fixture.h"
#include "presentation/gems_bar_multiplayer.h"
#include "services/remote_data.h"

namespace {

struct StarCase {
  float best;
  int moves;
  float ratio;  // expected, exact or to 1e-4
  int gems;     // with the default tuning
};

TEST(LevelCompleteRules, StarRatioAndGemBands) {
  const RemoteData tuning;
  const StarCase cases[] = {
      {10, 10, 1.0f, 50},        // at the best count
      {10, 11, 0.90909f, 50},    // still the top band
      {10, 16, 0.625f, 37},      // middle band
      {10, 31, 0.32258f, 25},    // lowest band
      {66, 67, 1.0f, 50},        // 0.98507... is not below 0.985
      {33, 100, 0.33f, 25},      // exactly 0.33: one star
      {66, 100, 0.66f, 37},      // exactly 0.66: two stars
      {10, 20, 0.5f, 37},        // twice the best count
      {12, 8, 1.0f, 50},         // fewer moves than the best count
      {5, 0, 1.0f, 50},          // no move: infinity becomes 1
  };
  for (const StarCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.best) + " / " + std::to_string(c.moves));
    const float ratio = LevelCompletePanel::StarRatio(c.best, c.moves);
    EXPECT_NEAR(ratio, c.ratio, 1e-4f);
    if (c.ratio == 1.0f) {
      EXPECT_EQ(ratio, 1.0f);
    }
    EXPECT_EQ(LevelCompletePanel::GemsForRatio(ratio, tuning), static_cast<float>(c.gems));
  }
  // Just below the rounding edge.
  EXPECT_LT(LevelCompletePanel::StarRatio(65, 66), 1.0f);
  // No best count and no move: no number, the top band.
  const float none = LevelCompletePanel::StarRatio(0, 0);
  EXPECT_TRUE(std::isnan(none));
  EXPECT_EQ(LevelCompletePanel::GemsForRatio(none, tuning), 50.0f);
}

TEST(LevelCompleteRules, GiftBoxStepsAndTexts) {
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

TEST_F(LevelCompletePanelTest, RewardBoxFillsInWholeSteps) {
  struct Case {
    int fillAfterLevels;
    int levelsToFull;
    int stepShown;
  };
  for (const Case c : {Case{10, 10, 10}, Case{3, 4, 33}}) {
    SCOPED_TRACE(c.fillAfterLevels);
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
  CurrentRemoteDataHolder().Publish(RemoteData{});
  panel_->gameObject().SetActive(true);
  panel_->CheckRewardScreen();
  EXPECT_FLOAT_EQ(panel_->rewardBoxProgress->fillAmount, 0.4f);
  app_->RunFor(1.05);
  EXPECT_FLOAT_EQ(panel_->rewardBoxProgress->fillAmount, 0.5f);

  // The gift box pays out and empties the box.
  prefs_table::RewardBoxProgress.Set(100);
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
  panel_->CalculateStars();
  panel_->CheckRewardScreen();
  EXPECT_EQ(prefs_table::RewardBoxProgress.Get(), 20);
}

TEST_F(LevelCompletePanelTest, ShownWritesTextsAndAsksForReviewEveryFifthLevel) {
  for (int level : {0, 1, 4, 5, 10, 11}) {
    SCOPED_TRACE(level);
    prefs_table::currentLevel.Set(level);
    platform::GameObject* root = platform::CreateGameObject("Panel");
    root->SetActive(false);
    auto* p = root->AddComponent<LevelCompletePanel>();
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
  panel_->CollectAndContinue();
  panel_->CollectAndContinue();
  EXPECT_EQ(Gems().Count(), 150);
  EXPECT_FALSE(panel_->CollectBtn->interactable);

  GemsBarMultiplayer* bar = platform::CreateGameObject("Bar")->AddComponent<GemsBarMultiplayer>();
  bar->levelCompletePanel = panel_;
  panel_->gemsToGive = 37;
  bar->AddCoin(3);
  EXPECT_EQ(panel_->SetCoin, 111);
  EXPECT_EQ(panel_->adVideoCoinText->text, "111");
}

}  // namespace
