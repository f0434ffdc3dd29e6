// The four boosters on real boards, through the booster buttons.
#include <gtest/gtest.h>

#include <functional>

#include "presentation/crediting.h"
#include "rewards/game_store_panel.h"
#include "runner_fixture.h"

namespace {

using C = ColorCode;
using BoostersSceneTest = RunnerFixture;

TEST_F(BoostersSceneTest, UndoTakesBackAThreeBallMoveWhole) {
  StartOn(0);  // tube 0 holds a run of three on top, tube 2 is empty
  // Kept from before the move, so the undo is checked for the order of the balls and not only for
  // their number.
  const std::vector<C> start = Colors(0);
  Move(0, 2);
  ASSERT_EQ(Colors(2).size(), 3u);
  ASSERT_EQ(Boosters().moves.size(), 1u);
  // Balls that travel together form one entry in the history, which is why one undo brings back
  // all three for a single piece of stock.
  ASSERT_EQ(Boosters().moves.back().moveItems.size(), 3u);
  // Later checks are relative to this count, so they do not depend on how many undos the profile
  // starts with.
  const int undos = Stock(BoostersType::undo).Count();

  Tap("UndoBtn");
  EXPECT_EQ(Colors(0), start);
  EXPECT_TRUE(Colors(2).empty());
  EXPECT_EQ(Boosters().moves.size(), 0u);
  EXPECT_EQ(Stock(BoostersType::undo).Count(), undos - 1);
  EXPECT_EQ(EventCount("powers_used_undo"), 1);
  EXPECT_TRUE(Gm().puzzleSolver->solveAgain) << "the plan is stale after an undo";
  EXPECT_EQ(UiManager::instance->gameScreen()->undoCountText->text, std::to_string(undos - 1));
  // The balls come to rest first, so the second tap is judged by the empty history and not by a
  // move still in progress.
  ASSERT_TRUE(runner_->UntilIdle(5));

  // Nothing left to undo: nothing is used.
  Tap("UndoBtn");
  EXPECT_TRUE(Logged(" NO MOVE TO UNDO "));
  EXPECT_EQ(Stock(BoostersType::undo).Count(), undos - 1);
  EXPECT_EQ(EventCount("powers_used_undo"), 1);
}

// Taps on UNDO and HINT while balls are on their way are taken when the move ends, never lost.
TEST_F(BoostersSceneTest, UndoAndHintTappedDuringAMoveAreTakenWhenItEnds) {
  StartOn(0);
  std::string error;
  const std::vector<C> start = Colors(0);
  const int undos = Stock(BoostersType::undo).Count();
  const int hints = Stock(BoostersType::hint).Count();
  ASSERT_TRUE(runner_->TapTube(0, &error)) << error;
  ASSERT_TRUE(runner_->TapTube(2, &error)) << error;  // three balls start across
  Tap("UndoBtn");
  EXPECT_TRUE(Logged("Undo waits for the move in progress"));
  EXPECT_EQ(Stock(BoostersType::undo).Count(), undos) << "nothing is taken back under the running move";
  ASSERT_TRUE(runner_->UntilIdle(10));
  EXPECT_EQ(Colors(0), start) << "the move ended and was taken back whole";
  EXPECT_TRUE(Colors(2).empty());
  EXPECT_EQ(Boosters().moves.size(), 0u);
  EXPECT_EQ(Stock(BoostersType::undo).Count(), undos - 1);

  // A hint tapped under the next move shows once the move is over.
  ASSERT_TRUE(runner_->TapTube(0, &error)) << error;
  ASSERT_TRUE(runner_->TapTube(2, &error)) << error;
  Tap("HintBtn");
  EXPECT_EQ(Board().selectedContainer, nullptr);
  runner_->Wait(1.5);  // the move ends; the hint's shake then goes on
  ASSERT_EQ(Boosters().moves.size(), 1u);
  EXPECT_EQ(Boosters().moves.back().moveItems.size(), 3u) << "the move was recorded whole";
  EXPECT_NE(Board().selectedContainer, nullptr) << "the hint lifts its ball after the move";
  EXPECT_EQ(Stock(BoostersType::hint).Count(), hints - 1);
}

// A refused pour (top colours differ) never shows on the moves counter, not even for a frame.
TEST_F(BoostersSceneTest, ARefusedPourNeverCountsAsAMove) {
  StartOn(0);
  std::string error;
  const std::string before = Gm().movesText->text;
  ASSERT_EQ(before.rfind("MOVES 0 /", 0), 0u) << before;
  ASSERT_TRUE(runner_->TapTube(0, &error)) << error;
  ASSERT_TRUE(runner_->TapTube(1, &error)) << error;
  for (int frame = 0; frame < 30; ++frame) {
    EXPECT_EQ(Gm().movesText->text, before) << "frame " << frame;
    EXPECT_TRUE(Boosters().moves.empty()) << "frame " << frame;
    runner_->Frames(1);
  }
}

TEST_F(BoostersSceneTest, HintTwiceShowsTheSameMoveThenThePlayerPlaysIt) {
  StartOn(0);
  PuzzuleSolver& solver = *Gm().puzzleSolver;
  ASSERT_TRUE(solver.answers && !solver.answers->empty());
  const int origin = (*solver.answers)[0].origin.id;
  const int destination = (*solver.answers)[0].destination.id;
  const int hints = Stock(BoostersType::hint).Count();

  Tap("HintBtn");
  ASSERT_NE(Board().selectedContainer, nullptr);
  EXPECT_EQ(Board().selectedContainer->id, origin);
  EXPECT_TRUE(Board().GetContainer(destination)->IsInvoking("ShakeRepeat"));
  Tap("HintBtn");
  ASSERT_NE(Board().selectedContainer, nullptr);
  EXPECT_EQ(Board().selectedContainer->id, origin) << "the same move";
  EXPECT_EQ(Stock(BoostersType::hint).Count(), hints - 1) << "the same board: the hint is not paid again";
  EXPECT_EQ(EventCount("powers_used_hint"), 1);
  EXPECT_EQ(solver.movesPlayedFromSolver, 0) << "showing a hint does not use the move";

  // The player taps the shaking tube: the lifted ball goes there and the plan advances.
  std::string error;
  ASSERT_TRUE(runner_->TapTube(destination, &error)) << error;
  ASSERT_TRUE(runner_->UntilIdle(10));
  EXPECT_EQ(Boosters().moves.size(), 1u);
  EXPECT_EQ(solver.movesPlayedFromSolver, 1);
  EXPECT_FALSE(Board().GetContainer(destination)->IsInvoking("ShakeRepeat")) << "the press ended the display";
  EXPECT_EQ(Board().selectedContainer, nullptr);
  runner_->TakeLog();
  Tap("HintBtn");
  EXPECT_FALSE(Logged("Solved in moves")) << "the next hint comes from the kept plan";
  EXPECT_EQ(Board().selectedContainer->id, (*solver.answers)[1].origin.id);
}

// Without stock, five taps on HINT on an unchanged board buy one hint; the next board's hint is
// paid again.
TEST_F(BoostersSceneTest, RepeatedHintOnTheSameBoardIsBoughtOnce) {
  StartOn(0);
  Stock(BoostersType::hint).SetCount(0);
  Gems().SetCount(500);
  const int price = CurrentRemoteData()->gems_hint;
  int lifted = -1;
  for (int tap = 0; tap < 5; ++tap) {
    Tap("HintBtn");
    ASSERT_NE(Board().selectedContainer, nullptr) << "tap " << tap;
    if (lifted < 0) lifted = Board().selectedContainer->id;
    EXPECT_EQ(Board().selectedContainer->id, lifted) << "tap " << tap;
    if (tap == 2) Board().selectedContainer->DeSelectCointainer();  // the player put the ball back
  }
  EXPECT_EQ(Gems().Count(), 500 - price);
  EXPECT_EQ(EventCount("buy_item_hint"), 1);
  const int destination = (*Gm().puzzleSolver->answers)[0].destination.id;
  std::string error;
  ASSERT_TRUE(runner_->TapTube(destination, &error)) << error;
  ASSERT_TRUE(runner_->UntilIdle(10));
  Tap("HintBtn");
  EXPECT_EQ(Gems().Count(), 500 - 2 * price) << "a new board, a new hint";
}

TEST_F(BoostersSceneTest, WithoutStockTheExactPriceBuysOneThatIsUsedAtOnce) {
  StartOn(0);
  Move(0, 2);
  Stock(BoostersType::undo).SetCount(0);
  Gems().SetCount(25);
  Tap("UndoBtn");
  EXPECT_EQ(Gems().Count(), 0);
  EXPECT_EQ(Stock(BoostersType::undo).Count(), 0);
  EXPECT_EQ(Boosters().moves.size(), 0u);
  EXPECT_EQ(EventCount("buy_item_undo"), 1);
  EXPECT_EQ(EventCount("powers_used_undo"), 1);
  // The floating text under the gem count shows what happened to the gems.
  ASSERT_NE(UiManager::instance->gameScreen()->animatedText, nullptr);
  EXPECT_EQ(UiManager::instance->gameScreen()->animatedText->text, "-25");

  // Short of gems: the purchase prompt, and tubes cannot be picked behind it.
  Tap("UndoBtn");
  EXPECT_TRUE(UiManager::instance->buyPowerupGameplayPanel()->gameObject().activeSelf());
  EXPECT_EQ(UiManager::instance->buyPowerupGameplayPanel()->powerupType, PowerupType::Undo);
  EXPECT_FALSE(AppConstant::isEnableSelection(InputLock::Current()));
  EXPECT_TRUE(platform::FindObject("NoCoinsAvailable") != nullptr);
  Tap("CloseBtn");
  EXPECT_TRUE(AppConstant::isEnableSelection(InputLock::Current()));

  // An extra tube without stock and gems only refreshes the buttons: its video offer shows.
  Stock(BoostersType::addTube).SetCount(0);
  Tap("AddTubeBtn");
  EXPECT_EQ(Board().containerCount, 4);
  EXPECT_TRUE(platform::FindObject("AddTubeBtn/WatchVideo") != nullptr);
  // Skip without stock only logs.
  Stock(BoostersType::skipelevel).SetCount(0);
  Tap("SkipBtn");
  EXPECT_TRUE(Logged("rewarded ad for powerup"));
  runner_->Wait(1);
  EXPECT_EQ(LevelManager::LM->currentLevel, 0);
}

// Two odd states of a stock: a count above its maximum, and an unlimited booster whose count is 0.
TEST_F(BoostersSceneTest, StockAboveItsMaximumAndUnlimitedStock) {
  StartOn(0);
  Move(0, 2);
  Booster& undo = Stock(BoostersType::undo);
  // The count is set before the maximum is lowered, so it really stands above it. Using one leaves
  // 998, which is then cut to 994.
  undo.SetCount(999);
  undo.maxCount = 994;  // as a profile written with a higher maximum would hold
  Tap("UndoBtn");
  EXPECT_EQ(undo.Count(), 994);

  Booster& hint = Stock(BoostersType::hint);
  hint.isUnlimited = true;
  hint.SetCount(0);
  // Unlimited stock lets the hint through at 0: it is reported as used, and the count does not
  // drop below zero.
  Tap("HintBtn");
  EXPECT_EQ(hint.Count(), 0);
  EXPECT_EQ(EventCount("powers_used_hint"), 1);
  EXPECT_EQ(UiManager::instance->gameScreen()->hintCountText->text, "\xE2\x88\x9E");
}

TEST_F(BoostersSceneTest, HintWithoutPlanKeepsTheBoughtHintAndShowsStuckHelp) {
  StartOn(2);  // every tube full, no legal move
  Stock(BoostersType::hint).SetCount(0);
  Gems().SetCount(100);
  UiManager::instance->EnableNoAddTubeAlert(false);
  Tap("HintBtn");
  EXPECT_TRUE(Logged("No hint available"));
  EXPECT_EQ(Gems().Count(), 65);
  EXPECT_EQ(Stock(BoostersType::hint).Count(), 1);
  AwaitStuckCheck();  // the exact search confirms the board is stuck
  EXPECT_TRUE(UiManager::instance->gameScreen()->addTubeAlert->activeSelf() ||
              UiManager::instance->gameScreen()->noAddTubeAlert->activeSelf());
}

TEST_F(BoostersSceneTest, ExtraTubesUpToTheLimitThenRefused) {
  StartOn(3);  // 17 tubes
  // The start count is kept so that the accepted tube and the refused one can be told apart: only
  // the first may lower it.
  const int tubes = Stock(BoostersType::addTube).Count();
  Tap("AddTubeBtn");
  EXPECT_EQ(Board().containerCount, 18);
  ASSERT_EQ(Board().containers.size(), 18u);
  // The new tube is added at the end and its id equals its index, 17, so the ids of the older
  // tubes stay as they were.
  Container* added = Board().containers.back();
  EXPECT_EQ(added->id, 17);
  EXPECT_TRUE(added->IsEmpty());
  EXPECT_EQ(added->capacity, Board().containers.front()->capacity);
  EXPECT_EQ(Stock(BoostersType::addTube).Count(), tubes - 1);
  // The button goes dead at 18 tubes, so the refusal further down is provoked by calling AddTube
  // directly.
  EXPECT_FALSE(Gm().watchAdButton->interactable);
  // A plan made for 17 tubes knows nothing of the new one, so the solver has to start afresh.
  EXPECT_TRUE(Gm().puzzleSolver->solveAgain);
  // Every tube stands on its anchor of the 18-tube layout.
  const ContainerPos* layout = Board().containerPosList->ForTubeCount(18);
  // The older tubes move too, since the layout depends on the number of tubes. Only x and y are
  // compared; depth is left out.
  for (int i = 0; i < 18; ++i) {
    const platform::Vec3 at = Board().containers[static_cast<size_t>(i)]->transform().position();
    const platform::Vec3 anchor = layout->positionList[static_cast<size_t>(i)]->localPosition;
    EXPECT_NEAR(at.x, anchor.x, 1e-4f) << i;
    EXPECT_NEAR(at.y, anchor.y, 1e-4f) << i;
  }
  // The camera is given a second to reach the view for 18 tubes.
  runner_->Wait(1);
  EXPECT_NEAR(platform::Camera::main()->orthographicSize, CameraController::ViewFor(18).size, 1e-3f);

  // A 19th tube has no layout: refused, nothing used.
  Gm().AddTube();
  EXPECT_TRUE(Logged("Extra tube refused"));
  EXPECT_EQ(Board().containerCount, 18);
  EXPECT_EQ(Stock(BoostersType::addTube).Count(), tubes - 1);
  // Two calls but one event: the refused one is not reported as a use.
  EXPECT_EQ(EventCount("powers_used_addTube"), 1);
}

TEST_F(BoostersSceneTest, SkipReportsTheStoredLevelAndMovesOn) {
  StartOn(1);
  const int skips = Stock(BoostersType::skipelevel).Count();
  Tap("SkipBtn");
  EXPECT_EQ(Stock(BoostersType::skipelevel).Count(), skips - 1);
  // Switched off at once, so a second tap cannot skip again before the level changes.
  EXPECT_FALSE(UiManager::instance->gameScreen()->skipBtn->interactable);
  EXPECT_EQ(EventCount("powers_used_skip"), 1);
  const auto events = platform::SimAnalytics()->Events();
  auto skip = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.name == "skip_level"; });
  // The search may find nothing, so the result is checked before it is read.
  ASSERT_NE(skip, events.end());
  ASSERT_EQ(skip->parameters.size(), 1u);
  // The reported level is 1, the one being left, and not 2, the one that follows.
  EXPECT_EQ(std::get<int64_t>(skip->parameters[0].value), 1);
  runner_->Wait(1);
  // The level manager is read anew after the wait, because the change of level lies in between.
  ASSERT_NE(LevelManager::LM, nullptr);
  EXPECT_EQ(LevelManager::LM->currentLevel, 2);
  EXPECT_EQ(Stock(BoostersType::skipelevel).Count(), skips - 1) << "the stock was saved with the profile";
}

TEST_F(BoostersSceneTest, RewardEffectsPlayOnceAndHideThemselves) {
  StartOn(0);
  GameScreen& ui = *UiManager::instance->gameScreen();
  const SceneContext& scene = GameManager::GM->scene();
  struct Case {
    const char* what;
    std::function<void()> credit;
    platform::GameObject* effect;
  };
  const Case cases[] = {
      {"gems", [&scene] { crediting::CreditGems(scene, 5); }, ui.gemLerp},
      {"hint", [&scene] { GameStorePanel::AddBoosterFree(scene, BoostersType::hint, 1); }, ui.hintLerp},
      {"undo", [&scene] { GameStorePanel::AddBoosterFree(scene, BoostersType::undo, 1); }, ui.undoLerp},
      {"extra tube", [&scene] { GameStorePanel::AddBoosterFree(scene, BoostersType::addTube, 1); }, ui.extratubeLerp},
      {"skip", [&scene] { GameStorePanel::AddBoosterFree(scene, BoostersType::skipelevel, 1); }, ui.skipLevelLerp},
  };
  platform::GameObject& text = ui.animatedText->gameObject();
  for (const Case& c : cases) {
    ASSERT_NE(c.effect, nullptr) << c.what;
    c.credit();
    runner_->Frames(1);
    EXPECT_TRUE(c.effect->activeSelf()) << c.what;
    EXPECT_TRUE(text.activeSelf()) << c.what;
    runner_->Wait(1.5);
    EXPECT_FALSE(c.effect->activeSelf()) << c.what << ": the effect stays on screen";
    EXPECT_FALSE(text.activeSelf()) << c.what << ": the floating text stays on screen";
  }
  // A paid pack without the effect leaves it hidden; the text still floats.
  Gems().SetCount(1000);
  ASSERT_TRUE(GameStorePanel::AddBoosterFromGems(scene, BoostersType::hint, 1, false));
  runner_->Frames(1);
  EXPECT_FALSE(ui.hintLerp->activeSelf());
  EXPECT_TRUE(text.activeSelf());
}

}  // namespace
