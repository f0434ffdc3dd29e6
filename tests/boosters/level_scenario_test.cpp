// A level played with every booster, won, its gems collected, and the next level.
#include <gtest/gtest.h>

#include "ads/ads_manager_sort.h"
#include "board/levels_data.h"
#include "platform/data_folder.h"
#include "platform/sim/sim_review.h"
#include "rewards/level_complete_panel.h"
#include "runner_fixture.h"

namespace {

using LevelScenarioTest = RunnerFixture;

TEST_F(LevelScenarioTest, BoostersThenWinCollectAndNextLevel) {
  StartOn(0);
  const int gems0 = Gems().Count();
  const int best = Gm().puzzleSolver->bestMoves;
  ASSERT_GT(best, 0);

  // Undo a move, add a tube, take a hint and follow it.
  Move(0, 2);
  Tap("UndoBtn");
  ASSERT_TRUE(runner_->UntilIdle(5));
  Tap("AddTubeBtn");
  ASSERT_TRUE(runner_->UntilIdle(5));
  ASSERT_EQ(Board().containerCount, 5);
  Tap("HintBtn");
  ASSERT_NE(Board().selectedContainer, nullptr);
  const int hinted = (*Gm().puzzleSolver->answers)[0].destination.id;
  std::string error;
  ASSERT_TRUE(runner_->TapTube(hinted, &error)) << error;
  ASSERT_TRUE(runner_->UntilIdle(10));

  // The rest of the plan wins the level.
  ASSERT_TRUE(runner_->PlayPlan(&error)) << error;
  ASSERT_TRUE(Gm().isLevelCompleted);
  const int moves = static_cast<int>(Boosters().moves.size());
  runner_->Wait(1.2);
  LevelCompletePanel* panel = UiManager::instance->levelCompletePanel();
  ASSERT_TRUE(panel->gameObject().activeInHierarchy());
  EXPECT_EQ(panel->movestext->text, "YOUR MOVES: " + std::to_string(moves));
  EXPECT_EQ(panel->bestMovesText->text, "BEST MOVES: " + std::to_string(best));
  EXPECT_EQ(panel->leveltext->text, "LEVEL 1 CLEARED");
  EXPECT_EQ(platform::SimReview()->launches(), 1) << "the first level asks for a review";

  // The authored animation: stars and gems, reward box, then the reward screen.
  runner_->Wait(3);
  const float ratio = LevelCompletePanel::StarRatio(static_cast<float>(best), moves);
  EXPECT_FLOAT_EQ(panel->setStarsPercentage, ratio);
  const int reward = static_cast<int>(LevelCompletePanel::GemsForRatio(ratio, RemoteData{}));
  EXPECT_EQ(panel->collectGemsText->text, std::to_string(reward));
  EXPECT_EQ(panel->rewardBoxProgressText->text, "10%");
  EXPECT_EQ(prefs_table::RewardBoxProgress.Get(), 10);
  ASSERT_NE(platform::FindObject("CollectBtn"), nullptr) << "the buttons show with the reward screen";
  const auto& placements = AdsManagerSort::instance->requestedPlacements();
  EXPECT_NE(std::find(placements.begin(), placements.end(), "level_complete"), placements.end());
  const std::optional<std::string> starsText = platform::ReadWholeFile(dir_ + "/StarsData.json");
  ASSERT_TRUE(starsText.has_value());
  const std::optional<StarsLevels> stars = levels_json::ReadStarsLevels(*starsText);
  ASSERT_TRUE(stars.has_value());
  ASSERT_GE(stars->stars.size(), 2u);
  EXPECT_FLOAT_EQ(stars->stars[0].starsValue, ratio);
  EXPECT_EQ(stars->stars[1].starsValue, 0.0f);

  // Collect: the gems count up on the gems bar, then the next level loads.
  Tap("CollectBtn");
  EXPECT_EQ(Gems().Count(), gems0 + reward);
  EXPECT_EQ(UiManager::instance->gameScreen()->animatedText->text, "+" + std::to_string(reward));
  Tap("CollectBtn");  // a second tap before the reload credits nothing
  EXPECT_EQ(Gems().Count(), gems0 + reward);
  runner_->Wait(1);
  ASSERT_NE(LevelManager::LM, nullptr);
  EXPECT_EQ(LevelManager::LM->currentLevel, 1);
  EXPECT_EQ(prefs_table::currentLevel.Get(), 1);
  EXPECT_FALSE(Gm().isLevelCompleted);
  EXPECT_TRUE(Boosters().moves.empty());
  EXPECT_EQ(Board().containerCount, 4) << "the catalogue's tube count again";
  // The profile went through its file with the scene change.
  EXPECT_EQ(Gems().Count(), gems0 + reward);
  EXPECT_EQ(Stock(BoostersType::undo).Count(), 2);
  EXPECT_EQ(Stock(BoostersType::addTube).Count(), 2);
  EXPECT_EQ(Stock(BoostersType::hint).Count(), 2);
  EXPECT_EQ(Stock(BoostersType::skipelevel).Count(), 3);
  EXPECT_EQ(EventCount("powers_used_undo"), 1);
  EXPECT_EQ(EventCount("powers_used_addTube"), 1);
  EXPECT_EQ(EventCount("powers_used_hint"), 1);
}

}  // namespace
