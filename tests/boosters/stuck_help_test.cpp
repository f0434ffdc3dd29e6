// The stuck help follows the exact search: a board the budgeted search gives up on but that can
// be solved keeps the game going and the next hint takes the exact search's move; a board that
// cannot be solved gets the alert.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "levels/solver_link.h"
#include "runner_fixture.h"

namespace {

using StuckHelpTest = RunnerFixture;

bool HasPanel(const nlohmann::ordered_json& dump, const std::string& name) {
  const auto& panels = dump["panels"];
  return std::any_of(panels.begin(), panels.end(), [&](const auto& p) { return p == name; });
}

bool AnyAlert(const nlohmann::ordered_json& dump) { return HasPanel(dump, "AddTubeAlert") || HasPanel(dump, "NoAddTubeAlert"); }

int RunLines(content::Runner& runner, const std::string& script, std::string* printed = nullptr) {
  std::istringstream in(script);
  std::ostringstream out;
  const int status = runner.RunScript(in, out);
  if (printed != nullptr) *printed = out.str();
  return status;
}

TEST_F(StuckHelpTest, SolvableBoardTheBudgetGivesUpOnShowsNoAlertAndTheNextHintLeads) {
  StartOn(0, "stuck_levels.json");
  ASSERT_EQ(Gm().puzzleSolver->bestMoves, 0) << "the fixture board is beyond the 200-expansion search";
  const int hints = Stock(BoostersType::hint).Count();

  std::string printed;
  ASSERT_EQ(RunLines(*runner_, "tap HintBtn\n", &printed), 0) << printed;
  AwaitStuckCheck();
  const auto afterFirst = runner_->Dump();
  EXPECT_FALSE(AnyAlert(afterFirst)) << afterFirst.dump();
  EXPECT_TRUE(afterFirst["isEnableSelection"].get<bool>()) << "the tubes stay playable";
  EXPECT_EQ(Stock(BoostersType::hint).Count(), hints) << "a hint without a move is not paid for";
  const std::string log = afterFirst["log"].dump();
  EXPECT_NE(log.find("Stuck help withheld: the exact search solves the board in"), std::string::npos) << log;

  // The next hint shows the exact search's first move and is paid for.
  ASSERT_EQ(RunLines(*runner_, "tap HintBtn\nframes 2\n", &printed), 0) << printed;
  const auto afterSecond = runner_->Dump();
  EXPECT_FALSE(AnyAlert(afterSecond));
  ASSERT_NE(Board().selectedContainer, nullptr) << "the hint lifts the exact move's origin";
  EXPECT_EQ(Stock(BoostersType::hint).Count(), hints - 1);
  const auto move = Gm().puzzleSolver->host()->ConfirmedMove();
  ASSERT_TRUE(move.has_value());
  EXPECT_EQ(Board().selectedContainer->id, move->first);

  // Playing the exact moves one hint at a time solves the level: no alert on the way.
  for (int step = 0; step < 60 && !Gm().isLevelCompleted; ++step) {
    const auto next = Gm().puzzleSolver->host()->ConfirmedMove();
    ASSERT_TRUE(next.has_value()) << "step " << step;
    if (Board().selectedContainer != nullptr) Board().selectedContainer->DeSelectCointainer();
    Move(next->first, next->second);
    ASSERT_FALSE(AnyAlert(runner_->Dump())) << "step " << step;
  }
  EXPECT_TRUE(Gm().isLevelCompleted);
}

// The shipped level 4: tube 1 onto tube 4 leaves a board that cannot be solved. The alert shows,
// UNDO stays usable under it, and the undo takes the slip back and the alert away.
TEST_F(StuckHelpTest, TheSlipThatLedToTheAlertCanBeUndone) {
  StartOn(3, std::string(TUBESORT_ASSETS_DIR) + "/levels/LevelsData.json");
  const std::vector<ColorCode> start = Colors(0);
  Move(0, 3);
  AwaitStuckCheck();
  ASSERT_TRUE(AnyAlert(runner_->Dump())) << "the board cannot be solved";
  EXPECT_TRUE(UiManager::instance->gameScreen()->undoBtn->IsInteractable()) << "UNDO disabled under the alert";
  Tap("UndoBtn");
  const auto dump = runner_->Dump();
  EXPECT_FALSE(AnyAlert(dump));
  EXPECT_EQ(Colors(0), start);
  EXPECT_TRUE(dump["isEnableSelection"].get<bool>());
}

TEST_F(StuckHelpTest, BoardThatCannotBeSolvedGetsTheAlert) {
  StartOn(1, "stuck_levels.json");
  std::string printed;
  ASSERT_EQ(RunLines(*runner_, "tap HintBtn\n", &printed), 0) << printed;
  AwaitStuckCheck();
  const auto dump = runner_->Dump();
  EXPECT_TRUE(AnyAlert(dump)) << dump.dump();
  EXPECT_FALSE(dump["isEnableSelection"].get<bool>()) << "the alert locks the tubes";
  EXPECT_NE(dump["log"].dump().find("Stuck confirmed: the board cannot be solved"), std::string::npos);
}

TEST_F(StuckHelpTest, AnExactSearchThatReachesItsBoundShowsTheAlert) {
  StartOn(0, "stuck_levels.json");
  SolverLink* link = GameManager::GM->gameObject().GetComponent<SolverLink>();
  ASSERT_NE(link, nullptr);
  link->confirmBounds.maxPositions = 10;
  std::string printed;
  ASSERT_EQ(RunLines(*runner_, "tap HintBtn\n", &printed), 0) << printed;
  AwaitStuckCheck();
  const auto dump = runner_->Dump();
  EXPECT_TRUE(AnyAlert(dump)) << dump.dump();
  EXPECT_NE(dump["log"].dump().find("Stuck check gave up"), std::string::npos);
}

// The stuck check, the hint after it and the least move count come from worker threads: the
// same script gives the same dumps whether the workers answer at once or slowly.
TEST_F(StuckHelpTest, TheSameScriptGivesTheSameDumpsOnAFastAndASlowMachine) {
  const std::string script =
      "tap PlayBtn\nwait 0.5\ndump\n"
      "tap tube 0\ntap tube 3\nframes 40\ndump\n"  // the slip of level 4: the board cannot be solved
      "tap HintBtn\nframes 3\ndump\n"
      "tap UndoBtn\nwait 1\ndump\n";
  auto run = [&](double workerDelay) {
    runner_.reset();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    platform::SetWorkerDelayForTests(workerDelay);
    content::RunnerOptions options;
    options.dataDir = dir_;
    options.catalogueFile = std::string(TUBESORT_ASSETS_DIR) + "/levels/LevelsData.json";
    options.clock = "2024-03-01T09:00:00Z";
    options.prefs = {{"IsTutorialOn", "0"}, {"EulaAccepted", "1"}, {"currentLevel", "3"}};
    runner_ = std::make_unique<content::Runner>(options);
    EXPECT_TRUE(runner_->Start());
    runner_->TakeLog();  // the start-up's lines name the wall clock's time
    std::string printed;
    EXPECT_EQ(RunLines(*runner_, script, &printed), 0) << printed;
    platform::SetWorkerDelayForTests(0);
    return printed;
  };
  const std::string fast = run(0);
  const std::string slow = run(0.25);
  EXPECT_NE(fast.find("Stuck confirmed"), std::string::npos) << fast;
  EXPECT_NE(fast.find("Optimal moves"), std::string::npos) << fast;
  std::istringstream a(fast), b(slow);
  std::string la, lb;
  for (int dump = 1; std::getline(a, la); ++dump) {
    ASSERT_TRUE(std::getline(b, lb)) << "dump " << dump;
    EXPECT_EQ(la, lb) << "dump " << dump;
  }
}

}  // namespace
