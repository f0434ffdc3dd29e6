// The road of one level: main menu, play, the solver's plan, the win, the next level.
#include <gtest/gtest.h>

#include <sstream>

#include "board/container_manager.h"
#include "content/runner.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "levels/ui_manager.h"
#include "economy/app_constant.h"
#include "platform/data_folder.h"
#include "platform/sim/sim_analytics.h"
#include "scene/scene_fixture.h"
#include "solver/puzzle_solver.h"

namespace {

using platform::Json;
using content::Runner;

TEST_F(SceneTest, FreshStartPlayWinAndNextLevel) {
  content::Runner& r = Start();
  Json d = r.Dump();
  EXPECT_EQ(d["scene"], "Game");
  EXPECT_EQ(d["screen"], "main_menu");
  EXPECT_EQ(d["level"], 0);
  EXPECT_EQ(d["tubes"], Json::parse(R"([["YELLOW","PURPLE","YELLOW","PURPLE"],["PURPLE","YELLOW","PURPLE","YELLOW"],[],[]])"));
  EXPECT_TRUE(LogHas(d, "Level Started 1"));

  Do("tap PlayBtn");
  Do("wait 0.3");
  d = r.Dump();
  EXPECT_EQ(d["screen"], "game");
  EXPECT_FALSE(d["isMainMenu"].get<bool>());
  const int best = d["bestMoves"];
  EXPECT_GT(best, 0);
  EXPECT_EQ(d["movesText"], "MOVES 0 / " + std::to_string(best));
  EXPECT_TRUE(LogHas(d, "Solved in moves " + std::to_string(best)));

  // The solver's own plan wins the level in exactly its length.
  std::string error;
  ASSERT_TRUE(r.PlayPlan(&error, best - 1)) << error;
  EXPECT_FALSE(r.Dump()["levelCompleted"].get<bool>());
  const PuzzuleSolver* solver = GameManager::GM->puzzleSolver;
  const MoveItemPS& last = (*solver->answers)[static_cast<size_t>(solver->movesPlayedFromSolver)];
  ASSERT_TRUE(r.TapTube(last.origin.id));
  ASSERT_TRUE(r.TapTube(last.destination.id));
  int frames = 0;
  while (!GameManager::GM->isLevelCompleted && frames < 600) {
    r.Frames(1);
    ++frames;
  }
  d = r.Dump();
  EXPECT_TRUE(d["levelCompleted"].get<bool>());
  EXPECT_EQ(d["moves"], best);
  EXPECT_EQ(d["movesText"], "MOVES " + std::to_string(best) + " / " + std::to_string(best));
  // The level-complete panel follows one second after the last ball.
  EXPECT_FALSE(Has(d["panels"], "LevelCompletePanel"));
  r.Wait(0.9);
  EXPECT_FALSE(Has(r.Dump()["panels"], "LevelCompletePanel"));
  r.Wait(0.2);
  d = r.Dump();
  EXPECT_TRUE(Has(d["panels"], "LevelCompletePanel"));
  EXPECT_EQ(Runner::PrefText("InAppPanelPopUp"), "1");

  Do("wait 2.6");  // the panel's animation ends on the reward screen with its buttons
  Do("tap CollectBtn");
  Do("wait 0.5");
  d = r.Dump();
  EXPECT_EQ(Runner::PrefText("currentLevel"), "1");
  EXPECT_EQ(Runner::PrefText("maxLevelsPlayed"), "1");
  EXPECT_TRUE(LogHas(d, "Level Completed 1"));
  EXPECT_TRUE(LogHas(d, "Level Started 2"));
  // The reward, the advance, the scene's end and the next level's start all save; the profile
  // file changed once, and is written once.
  int profileWrites = 0;
  for (const Json& line : d["log"]) profileWrites += line.get<std::string>().starts_with("File saved at  :  ");
  EXPECT_EQ(profileWrites, 1);
  EXPECT_EQ(d["level"], 1);
  EXPECT_EQ(d["screen"], "game") << "a level change opens on the game screen";
  EXPECT_EQ(d["moves"], 0);
  EXPECT_EQ(d["tubes"].size(), 5u);

  // Analytics of the road.
  auto* progression = platform::SimProgressionAnalytics();
  ASSERT_NE(progression, nullptr);
  std::vector<std::string> names;
  for (const auto& e : progression->Events()) names.push_back(e.name);
  EXPECT_NE(std::find(names.begin(), names.end(), "Level Started 1"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Level Completed 1"), names.end());
  int levelEnds = 0;
  for (const auto& e : platform::SimAnalytics()->Events()) levelEnds += e.name == "level_end";
  EXPECT_EQ(levelEnds, 1);
}

// The dump shows the board state, which the winning move changes at once, while the tubes carry
// the balls across; the win waits for the frame in which the last ball goes in.
TEST_F(SceneTest, TheDumpShowsTheStateMidMoveAndTheWinWaitsForTheLastBall) {
  content::Runner& r = Start();
  Do("tap PlayBtn");
  Do("wait 0.3");
  const int best = r.Dump()["bestMoves"];
  std::string error;
  ASSERT_TRUE(r.PlayPlan(&error, best - 1)) << error;
  const PuzzuleSolver* solver = GameManager::GM->puzzleSolver;
  const MoveItemPS& last = (*solver->answers)[static_cast<size_t>(solver->movesPlayedFromSolver)];
  const int to = last.destination.id;
  ASSERT_TRUE(r.TapTube(last.origin.id));
  ASSERT_TRUE(r.TapTube(to));

  const Json d = r.Dump();
  const ContainerManager* cm = ContainerManager::CM;
  size_t inState = 0;
  size_t inTubes = 0;
  for (size_t t = 0; t < d["tubes"].size(); ++t) {
    const Json& balls = d["tubes"][t];
    inState += balls.size();
    inTubes += cm->containers[t]->items.size();
    if (balls.empty()) continue;
    EXPECT_EQ(static_cast<int>(balls.size()), d["capacities"][t].get<int>()) << "tube " << t << " is full in the state";
    for (const Json& b : balls) EXPECT_EQ(b, balls[0]) << "tube " << t << " is of one colour in the state";
  }
  EXPECT_EQ(inTubes + 1, inState) << "one ball is in the air, and in the dump it is in its tube";
  EXPECT_FALSE(d["levelCompleted"].get<bool>());
  EXPECT_FALSE(d["isEnableSelection"].get<bool>());

  const Container* destination = cm->GetContainer(to);
  int frames = 0;
  while (!GameManager::GM->isLevelCompleted && frames < 600) {
    ASSERT_LT(static_cast<int>(destination->items.size()), destination->capacity) << "won before its last ball, frame " << frames;
    r.Frames(1);
    ++frames;
  }
  EXPECT_TRUE(GameManager::GM->isLevelCompleted);
  EXPECT_EQ(static_cast<int>(destination->items.size()), destination->capacity);
  EXPECT_EQ(r.Dump()["tubes"], d["tubes"]);
}

// First a refused move, then an accepted one with further taps while it runs. Both halves compare
// tubes, move count and selection, since a leftover in any of them would disturb the next move.
TEST_F(SceneTest, RefusedMovesLeaveNoTraceAndTapsDuringAMoveAreIgnored) {
  content::Runner& r = Start();
  Do("tap PlayBtn");
  Do("wait 0.3");
  // Kept to prove that the refusal puts the lifted ball back and changes no tube.
  const Json before = r.Dump();
  // Tube 0 tops PURPLE, tube 1 tops YELLOW: refused.
  Do("tap tube 0");
  Do("tap tube 1");
  Do("until-idle");
  Json d = r.Dump();
  EXPECT_EQ(d["tubes"], before["tubes"]);
  EXPECT_EQ(d["moves"], 0);
  EXPECT_EQ(d["selected"], nullptr);
  EXPECT_TRUE(d["isEnableSelection"].get<bool>());

  // A move onto an empty tube; taps while it runs change nothing.
  Do("tap tube 0");
  Do("tap tube 2");
  // Checked before any waiting, while the ball is still on its way.
  EXPECT_FALSE(r.Dump()["isEnableSelection"].get<bool>());
  // Tube 3 is empty, so this pair would be a legal move. If the taps got through, tube 3 would
  // hold a ball and the count would be 2.
  Do("tap tube 1");
  Do("tap tube 3");
  Do("until-idle");
  d = r.Dump();
  EXPECT_EQ(d["tubes"][2], Json::parse(R"(["PURPLE"])"));
  EXPECT_EQ(d["tubes"][3], Json::array());
  EXPECT_EQ(d["selected"], nullptr);
  EXPECT_EQ(d["moves"], 1);
}

// Two different values are used, 777 for the reload and 778 for the restart, so the second check
// cannot pass on what the first save left behind.
TEST_F(SceneTest, ProfileIsWrittenAtSceneEndAndReadAtTheNextStart) {
  Start();
  const std::string path = dir_ + "/PlayerInfo.txt";
  // The profile file is there as soon as the first start is done, before any scene has ended.
  ASSERT_TRUE(platform::FileExists(path));
  GameManager::GM->playerInfo.GetGems()->SetCount(777);
  // Ends the scene inside the same runner, whereas the Restart below ends the whole game.
  runner_->Reload();
  EXPECT_EQ(GameManager::GM->playerInfo.GetGems()->Count(), 777) << "saved when the old scene went away";
  GameManager::GM->playerInfo.GetGems()->SetCount(778);
  Restart(Options());
  EXPECT_EQ(GameManager::GM->playerInfo.GetGems()->Count(), 778) << "saved when the game ended, read at start";
}

TEST_F(SceneTest, EndOfTheCatalogue) {
  // A start past the end opens on the menu; its PLAY starts the catalogue again.
  content::Runner& r = Start(Options({{"IsTutorialOn", "0"}, {"currentLevel", "3"}}));
  Json d = r.Dump();
  EXPECT_TRUE(LogHas(d, "Game Ended"));
  EXPECT_TRUE(d["tubes"].empty());
  EXPECT_FALSE(Has(d["panels"], "AllLevelsDonePanel"));
  Do("tap PlayBtn");
  Do("wait 0.5");
  d = r.Dump();
  EXPECT_EQ(d["level"], 0);
  EXPECT_EQ(d["screen"], "game");
  EXPECT_EQ(d["tubes"].size(), 4u);
  EXPECT_FALSE(Has(d["panels"], "AllLevelsDonePanel"));
}

TEST_F(SceneTest, WinningTheLastLevelShowsTheEndScreen) {
  content::Runner& r = Start(Options({{"IsTutorialOn", "0"}, {"currentLevel", "2"}, {"maxLevelsPlayed", "2"}}));
  Do("tap PlayBtn");
  Do("wait 0.3");
  std::string error;
  ASSERT_TRUE(r.PlayPlan(&error)) << error;
  // Just over the one second by which the level-complete panel follows the win.
  Do("wait 1.2");
  Do("wait 2.6");  // the panel's animation ends on the reward screen with its buttons
  Do("tap CollectBtn");
  Do("wait 0.6");
  const Json d = r.Dump();
  // One past the last index, the same state from which the end-of-catalogue test starts.
  EXPECT_EQ(Runner::PrefText("currentLevel"), "3");
  EXPECT_EQ(Runner::PrefText("maxLevelsPlayed"), "3");
  EXPECT_TRUE(Has(d["panels"], "AllLevelsDonePanel"));
}

TEST_F(SceneTest, StuckAfterAMoveShowsTheAddTubeAlertAndLocksTheTubes) {
  // Four full tubes, none sorted: every move is refused and no plan exists.
  const std::string catalogue = dir_ + "/stuck.json";
  ASSERT_TRUE(platform::WriteFileAtomic(catalogue,
                                        R"({"levels":[{"levelNumber":1,"starsEarned":0,"containerCount":3,"itemCount":3,)"
                                        R"("items":[0,1,0,1, 1,2,1,2, 2,0,2,0]}]})"));
  content::RunnerOptions o = Options();
  o.catalogueFile = catalogue;
  content::Runner& r = Start(o);
  Do("tap PlayBtn");
  Do("wait 0.3");
  EXPECT_EQ(r.Dump()["bestMoves"], 0);
  Do("tap tube 0");
  Do("tap tube 1");
  Do("until-idle");
  Json d = r.Dump();
  EXPECT_TRUE(Has(d["panels"], "AddTubeAlert"));
  EXPECT_FALSE(d["isEnableSelection"].get<bool>()) << "tubes stay locked while the alert is shown";
  EXPECT_FALSE(UiManager::instance->gameScreen()->hintBtn->interactable);
  EXPECT_FALSE(UiManager::instance->gameScreen()->undoBtn->interactable);
  EXPECT_FALSE(UiManager::instance->gameScreen()->skipBtn->interactable);
  EXPECT_TRUE(UiManager::instance->gameScreen()->addTubeBtn->interactable);
  Do("tap tube 2");
  EXPECT_EQ(r.Dump()["selected"], nullptr);

  // Without extra-tube stock the other alert, which leaves undo usable.
  Do("tap AddTubeAlert/Close");
  GameManager::GM->playerInfo.economy.GetBooster(BoostersType::addTube)->SetCount(0);
  UiManager::instance->NoMovesLeftHelp();
  d = r.Dump();
  EXPECT_TRUE(Has(d["panels"], "NoAddTubeAlert"));
  EXPECT_FALSE(Has(d["panels"], "AddTubeAlert"));
  EXPECT_TRUE(UiManager::instance->gameScreen()->undoBtn->interactable);
  EXPECT_FALSE(UiManager::instance->gameScreen()->hintBtn->interactable);
}

// The counter starts just below its limit: a full second on the main menu must leave it alone, and
// half a second of play has to carry it over.
TEST_F(SceneTest, PlayTimeCounter) {
  content::Runner& r = Start(Options({{"IsTutorialOn", "0"}, {"AdTimer", "29.9"}}));
  r.Wait(1.0);
  // Compared as stored text, so even a small addition would show.
  EXPECT_EQ(Runner::PrefText("AdTimer"), "29.9") << "no count on the main menu";
  Do("tap PlayBtn");
  r.Wait(0.5);
  const Json d = r.Dump();
  EXPECT_TRUE(LogHas(d, "Show ad ready and reset counter"));
  EXPECT_TRUE(GameManager::GM->showAd);
  EXPECT_EQ(Runner::PrefText("AdTimer"), "0") << "reset once; the counter then stands still";
}

TEST_F(SceneTest, ARewardPanelOpenAtSceneEndReturnsToTheGiftBox) {
  content::Runner& r = Start();
  Do("tap PlayBtn");
  Do("wait 0.3");
  // Set by hand in place of opening a real reward panel. The flag has to survive the end of the
  // scene, because the new one reads it to choose what to show.
  GameManager::GM->anyRewardPanelOpen = true;
  InputLock::Current()->ReleaseCover();  // as after a level change
  r.Reload();
  Do("wait 0.3");
  const Json d = r.Dump();
  EXPECT_EQ(d["screen"], "main_menu");
  EXPECT_TRUE(Has(d["panels"], "GiftBoxPanel"));
  // The flag is lowered once it has been used, so a later start does not lead back to the gift
  // box.
  EXPECT_FALSE(GameManager::GM->anyRewardPanelOpen);
}

}  // namespace
