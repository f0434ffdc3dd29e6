// The level selection in the whole game, headless: open it from the main menu, see the groups
// of the shipped catalogue, replay a reached level, and fail to open a locked one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/game_scene.h"
#include "content/runner.h"
#include "economy/app_constant.h"
#include "levels/levels_panel.h"
#include "levels/ui_manager.h"
#include "platform/headless/headless_audio.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace {

namespace fs = std::filesystem;

class LevelSelectionScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    dir_ = fs::temp_directory_path() / ("tubesort_levelsel_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    fs::remove_all(dir_);
  }
  void TearDown() override {
    runner_.reset();
    fs::remove_all(dir_);
  }
  void Start(int maxLevelsPlayed, int currentLevel) {
    content::RunnerOptions options;
    options.dataDir = dir_.string();
    options.catalogueFile = content::DefaultCataloguePath();
    options.prefs = {{"IsTutorialOn", "0"},
                     {"EulaAccepted", "1"},
                     {"maxLevelsPlayed", std::to_string(maxLevelsPlayed)},
                     {"currentLevel", std::to_string(currentLevel)}};
    runner_ = std::make_unique<content::Runner>(options);
    ASSERT_TRUE(runner_->Start());
    runner_->TakeLog();
  }
  void Tap(const std::string& name) {
    std::string error;
    ASSERT_TRUE(runner_->Tap(name, &error)) << error;
  }
  bool HasLine(const std::vector<std::string>& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  bool PanelShown(const nlohmann::ordered_json& dump, const std::string& name) {
    for (const auto& p : dump["panels"]) {
      if (p == name) return true;
    }
    return false;
  }

  fs::path dir_;
  std::unique_ptr<content::Runner> runner_;
};

TEST_F(LevelSelectionScenario, AReachedLevelIsReplayedAndPlayGoesOnAfterIt) {
  Start(6, 6);
  Tap("LevelsTab");  // the levels page of the strip
  runner_->Wait(0.3);
  Tap("OpenLevelsBtn");
  auto dump = runner_->Dump();
  EXPECT_TRUE(PanelShown(dump, "LevelsPanel"));
  EXPECT_TRUE(HasLine(dump["log"], "selectorIndex 0"));
  EXPECT_TRUE(HasLine(dump["log"], "loading buttons"));
  LevelsPanel* panel = UiManager::instance->levelsPanel();
  ASSERT_EQ(panel->selectorButtons.size(), 5u);  // the shipped 1000 levels in groups of 200
  EXPECT_EQ(panel->selectorButtons[0]->statusText->text, "CURRENT LEVEL 7");
  EXPECT_EQ(panel->selectorButtons[4]->levelsCountText->text, "801 - 1000");
  EXPECT_EQ(panel->selectorButtons[1]->statusText->text, "LOCKED");
  // Two taps from the menu: the grid of the player's group is open at once.
  EXPECT_TRUE(panel->levelsButtonDisplay->gameObject().activeSelf());
  EXPECT_EQ(panel->levelsButtonDisplay->minLevels, 0);
  EXPECT_EQ(panel->levelsButtonDisplay->maxLevels, 200);
  runner_->Wait(0.5);
  EXPECT_TRUE(HasLine(runner_->TakeLog(), "Move scroller to 0.97"));
  // The group list is one tap back; a locked group opens nothing.
  Tap("LevelsButtonDisplay/CloseBtn");
  Tap("Group2");
  EXPECT_FALSE(panel->levelsButtonDisplay->gameObject().activeSelf());
  Tap("Group1");
  runner_->Wait(0.5);

  Tap("Level8");  // locked: the tap starts nothing
  runner_->Wait(0.3);
  EXPECT_EQ(runner_->Dump()["level"], 6);
  EXPECT_EQ(platform::prefs::GetInt(AppConstant::currentLevel), 6);

  platform::HeadlessAudio()->ClearEvents();
  Tap("Level5");
  runner_->Wait(0.3);
  dump = runner_->Dump();
  EXPECT_EQ(dump["level"], 4);
  EXPECT_EQ(dump["screen"], "game");  // straight onto the game screen
  EXPECT_FALSE(PanelShown(dump, "LevelsPanel"));
  EXPECT_EQ(dump["maxLevelsPlayed"], 6);
  const std::vector<std::string> played = platform::HeadlessAudio()->PlayedClips();
  EXPECT_NE(std::find(played.begin(), played.end(), "BottomUIBtnClick"), played.end());

  std::string error;
  ASSERT_TRUE(runner_->PlayPlan(&error)) << error;
  runner_->Wait(1.5);
  Tap("CollectBtn");
  runner_->Wait(1.0);
  runner_->Frames(2);
  dump = runner_->Dump();
  EXPECT_EQ(dump["level"], 5);
  EXPECT_EQ(dump["storedLevel"], 5);
  EXPECT_EQ(dump["maxLevelsPlayed"], 6);  // the frontier does not move back
}

TEST_F(LevelSelectionScenario, TheGridClosesBackToTheGroupList) {
  Start(450, 450);
  Tap("LevelsTab");  // the levels page of the strip
  runner_->Wait(0.3);
  Tap("OpenLevelsBtn");
  LevelsPanel* panel = UiManager::instance->levelsPanel();
  EXPECT_EQ(panel->selectorButtons[2]->statusText->text, "CURRENT LEVEL 451");
  EXPECT_EQ(panel->selectorButtons[1]->statusText->text, "COMPLETED");
  // Opened on the third group's grid.
  EXPECT_EQ(panel->levelsButtonDisplay->minLevels, 400);
  runner_->Wait(0.5);
  EXPECT_TRUE(HasLine(runner_->TakeLog(), "Move scroller to 0.75"));
  Tap("LevelsButtonDisplay/CloseBtn");
  EXPECT_FALSE(panel->levelsButtonDisplay->gameObject().activeSelf());
  EXPECT_TRUE(panel->levelSelectorScroll->activeSelf());
  Tap("Group2");  // another group from the list
  EXPECT_EQ(panel->levelsButtonDisplay->minLevels, 200);
  Tap("LevelsButtonDisplay/CloseBtn");
  Tap("LevelsPanel/CloseBtn");
  EXPECT_FALSE(PanelShown(runner_->Dump(), "LevelsPanel"));
}

TEST_F(LevelSelectionScenario, TheReplayScriptRunsClean) {
  Start(6, 6);
  std::ifstream script(std::string(TUBESORT_SOURCE_DIR) + "/tests/scripts/replay_level5.txt");
  ASSERT_TRUE(script.good());
  std::ostringstream out;
  EXPECT_EQ(runner_->RunScript(script, out), 0) << out.str();
  EXPECT_NE(out.str().find("currentLevel=6\ncurrentLevel=4\nmaxLevelsPlayed=6\n"), std::string::npos) << out.str();
}

}  // namespace

namespace {

// The grid opens with the frontier's row wholly inside its view (the scroll goes by the
// frontier's share of the group's levels; the grid keeps four to a row): a level at the end of
// the first row, one in the middle, the first and the last of the last row, in two groups.
TEST_F(LevelSelectionScenario, TheFrontiersRowOpensFullyInView) {
  struct Case {
    int maxLevelsPlayed;
    const char* group;
    const char* line;
  };
  for (const Case c : {Case{3, "Group1", "Move scroller to 0.985"}, Case{1, "Group1", "Move scroller to 0.995"},
                       Case{101, "Group1", "Move scroller to 0.495"}, Case{196, "Group1", "Move scroller to 0.01999998"},
                       Case{199, "Group1", "Move scroller to 0.004999995"}, Case{203, "Group2", "Move scroller to 0.985"},
                       Case{396, "Group2", "Move scroller to 0.01999998"}}) {
    SCOPED_TRACE(c.maxLevelsPlayed);
    Start(c.maxLevelsPlayed, c.maxLevelsPlayed);
    Tap("LevelsTab");
    runner_->Wait(0.3);
    Tap("OpenLevelsBtn");  // the frontier's group opens at once
    runner_->Wait(1.2);    // the scroll starts 0.4 s after opening and lasts 0.5 s
    const std::vector<std::string> log = runner_->TakeLog();
    EXPECT_TRUE(HasLine(log, c.line));
    const auto* view = platform::FindObject("LevelButtonScroller")->GetComponent<platform::RectTransform>();
    const platform::GameObject* frontier = platform::FindObject("Level" + std::to_string(c.maxLevelsPlayed + 1));
    ASSERT_NE(frontier, nullptr);
    const platform::Rect v = view->WorldRect();
    const platform::Rect b = frontier->GetComponent<platform::RectTransform>()->WorldRect();
    EXPECT_GE(b.y, v.y) << "the frontier's row is cut at the bottom of the grid";
    EXPECT_LE(b.yMax(), v.yMax()) << "the frontier's row is cut at the top of the grid";
  }
}

}  // namespace
