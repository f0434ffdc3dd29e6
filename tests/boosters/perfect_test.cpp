// A level won in the least possible moves: the exact count is worked out while the level is
// played, the level-complete card says "PERFECT", and the level selection keeps the mark
// across a restart. Stars and gems stay those of the solver's best count.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "board/levels_data.h"
#include "levels/levels_panel.h"
#include "platform/data_folder.h"
#include "rewards/level_complete_panel.h"
#include "runner_fixture.h"
#include "solver/optimal_solver.h"
#include "solver/solver_board.h"

namespace {

constexpr const char* kCatalogue = "perfect_levels.json";

class PerfectTest : public RunnerFixture {
 protected:
  // Lets the frames run until the search for the level's least move count has answered.
  int AwaitOptimum() {
    const SolverLink* link = Gm().gameObject().GetComponent<SolverLink>();
    EXPECT_NE(link, nullptr);
    for (int i = 0; i < 5000 && link != nullptr && link->SeekingOptimum(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      runner_->Wait(0.02);
    }
    runner_->Wait(0.05);
    return Gm().puzzleSolver->optimalMoves;
  }
  // Wins the level with `moves` (the solver's plan when none), then lets the card's animation
  // store the stars.
  LevelCompletePanel& Win(const std::vector<OptimalMove>& moves) {
    for (const OptimalMove& m : moves) Move(m.from, m.to);
    if (moves.empty()) {
      std::string error;
      EXPECT_TRUE(runner_->PlayPlan(&error)) << error;
    }
    EXPECT_TRUE(Gm().isLevelCompleted);
    runner_->Wait(1.2);
    LevelCompletePanel* panel = UiManager::instance->levelCompletePanel();
    EXPECT_TRUE(panel->gameObject().activeInHierarchy());
    runner_->Wait(3);
    return *panel;
  }
  std::optional<PerfectLevels> StoredPerfect() {
    const auto text = platform::ReadWholeFile(dir_ + "/PerfectLevels.json");
    if (!text) return std::nullopt;
    return levels_json::ReadPerfectLevels(*text);
  }
  // The grid of the first group, after a restart of the game on the main menu.
  LevelsButtonDislay& RestartAndOpenGrid() {
    runner_.reset();
    content::RunnerOptions options;
    options.dataDir = dir_;
    options.catalogueFile = std::string(TUBESORT_SOURCE_DIR) + "/tests/boosters/data/" + kCatalogue;
    options.prefs = {{"IsTutorialOn", "0"}};
    runner_ = std::make_unique<content::Runner>(options);
    EXPECT_TRUE(runner_->Start());
    Tap("LevelsTab");
    runner_->Wait(0.3);
    Tap("OpenLevelsBtn");  // straight onto the grid of the (only) group
    runner_->Wait(0.1);
    return *UiManager::instance->levelsPanel()->levelsButtonDisplay;
  }
  static bool Marked(const char* level) {
    platform::GameObject* button = platform::FindObject(level);
    EXPECT_NE(button, nullptr) << level;
    LevelButtonIndex* index = button != nullptr ? button->GetComponent<LevelButtonIndex>() : nullptr;
    return index != nullptr && index->perfectMark != nullptr && index->perfectMark->activeSelf();
  }
};

TEST_F(PerfectTest, AnOptimalWinShowsPerfectAndTheMarkSurvivesARestart) {
  StartOn(0, kCatalogue);
  const OptimalResult exact = SolveOptimal(solver_board::FromState(Board().state));
  ASSERT_EQ(exact.outcome, OptimalResult::Outcome::kSolved);
  ASSERT_EQ(AwaitOptimum(), exact.moves);
  const int best = Gm().puzzleSolver->bestMoves;
  ASSERT_GT(best, exact.moves) << "the fixture's best count must leave room for a perfect win";

  LevelCompletePanel& panel = Win(exact.solution);
  ASSERT_NE(panel.perfectBadge, nullptr);
  EXPECT_TRUE(panel.perfectBadge->activeSelf());
  const platform::Text* caption = panel.perfectBadge->GetComponentInChildren<platform::Text>();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text, "PERFECT");
  // The best count, stars and gems are the solver's, as without the exact count.
  EXPECT_EQ(panel.bestMovesText->text, "BEST MOVES: " + std::to_string(best));
  EXPECT_FLOAT_EQ(panel.setStarsPercentage, LevelCompletePanel::StarRatio(static_cast<float>(best), exact.moves));
  const auto stored = StoredPerfect();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->levels, std::vector<int>{0});
  Tap("CollectBtn");
  runner_->Wait(1);
  ASSERT_EQ(LevelManager::LM->currentLevel, 1);

  RestartAndOpenGrid();
  EXPECT_TRUE(Marked("Level1"));
  EXPECT_FALSE(Marked("Level2"));
}

TEST_F(PerfectTest, ALongerWinShowsNoPerfectAndABrokenFileIsKeptAside) {
  {
    std::ofstream broken(dir_ + "/PerfectLevels.json");
    broken << R"({"levels": [3, 3]})";
  }
  StartOn(0, kCatalogue);
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/PerfectLevels.json.bad"));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/PerfectLevels.json"));
  const int optimum = AwaitOptimum();
  ASSERT_GT(Gm().puzzleSolver->bestMoves, optimum) << "the solver's plan is longer than the optimum";
  LevelCompletePanel& panel = Win({});
  EXPECT_EQ(static_cast<int>(Boosters().moves.size()), Gm().puzzleSolver->bestMoves);
  EXPECT_FALSE(panel.perfectBadge->activeSelf());
  EXPECT_FALSE(StoredPerfect().has_value()) << "nothing to store";
  Tap("CollectBtn");
  runner_->Wait(1);

  RestartAndOpenGrid();
  EXPECT_FALSE(Marked("Level1"));
}

TEST(PerfectLevelsFile, WrittenAndReadStrictly) {
  const auto back = levels_json::ReadPerfectLevels(levels_json::WritePerfectLevels(PerfectLevels{{0, 4, 999}}));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->levels, (std::vector<int>{0, 4, 999}));
  EXPECT_TRUE(levels_json::ReadPerfectLevels(R"({"levels": []})").has_value());
  for (const char* bad :
       {"", "[]", "{}", R"({"levels": 3})", R"({"levels": [-1]})", R"({"levels": [1.5]})", R"({"levels": ["2"]})",
        R"({"levels": [2, 1]})", R"({"levels": [2, 2]})", R"({"levels": [18446744073709551615]})", R"({"levels": [0])"}) {
    std::string why;
    EXPECT_FALSE(levels_json::ReadPerfectLevels(bad, &why).has_value()) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

}  // namespace
