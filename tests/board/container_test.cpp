// The tube's queries and mutations, and the moves the player makes by tapping tubes.
#include <gtest/gtest.h>

#include "board/board_fixture.h"
#include "board/color_manager.h"
#include "platform/headless/headless_audio.h"

namespace {

// Uses a manager straight from its constructor, without the scene's palette. A value outside the
// enum, here 42, falls back to the same white as NONE.
TEST(ColorManager, NamedColoursAndWhiteForNone) {
  const ColorManager p;
  EXPECT_EQ(p.GetColor(C::RED), platform::Color(1, 0, 0, 1));
  EXPECT_EQ(p.GetColor(C::YELLOW), platform::Color::FromBytes(255, 220, 0));
  EXPECT_EQ(p.GetColor(C::CYAN), platform::Color(0, 0, 0, 1)) << "configured by the scene; black when new";
  EXPECT_EQ(p.GetColor(C::NONE), platform::Color(1, 1, 1, 1));
  EXPECT_EQ(p.GetColor(static_cast<ColorCode>(42)), platform::Color(1, 1, 1, 1));
}

TEST_F(BoardTest, QueriesOfATube) {
  struct Case {
    const char* name;
    Stack balls;
    // `same` is true for an empty tube, as no two balls differ, while `sorted` also needs the tube
    // to be full. That is why the first three cases are `same` but not `sorted`.
    bool empty, full, same, sorted;
  };
  const std::vector<Case> cases = {
      {"empty", {}, true, false, true, false},
      {"one ball", {C::RED}, false, false, true, false},
      {"three of one colour", {C::RED, C::RED, C::RED}, false, false, true, false},
      {"full of one colour", {C::RED, C::RED, C::RED, C::RED}, false, true, true, true},
      {"full, mixed", {C::RED, C::RED, C::BLUE, C::RED}, false, true, false, false},
      {"mixed at the bottom", {C::BLUE, C::RED}, false, false, false, false},
  };
  // All cases share one board, so the index of a case is also the id of its tube. The ticks
  // checked at the end rely on this: 3 is the full single-colour tube, 2 the one with a ball
  // missing.
  std::vector<Stack> stacks;
  for (const Case& c : cases) stacks.push_back(c.balls);
  SetStacks(stacks);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    Container* t = cm->GetContainer(static_cast<int>(i));
    EXPECT_EQ(t->IsEmpty(), cases[i].empty);
    EXPECT_EQ(t->IsFull(), cases[i].full);
    EXPECT_EQ(t->IsContainsSameItems(), cases[i].same);
    // Called before isSorted is read, so the stored mark and the fresh answer are compared for the
    // same stack.
    EXPECT_EQ(t->IsContainerSorted(), cases[i].sorted);
    EXPECT_EQ(t->isSorted, cases[i].sorted);
    EXPECT_EQ(t->GetLastItem() == nullptr, cases[i].balls.empty());
    EXPECT_EQ(t->Get2ndLastItem() == nullptr, cases[i].balls.size() < 2);
    // Resting stack: ball k at startPositon + (0, k x size).
    for (size_t k = 0; k < t->items.size(); ++k) {
      const platform::Vec3 p = t->items[k]->transform().localPosition;
      EXPECT_NEAR(p.y, t->startPositon.y + t->items[k]->size * static_cast<float>(k), 1e-4f);
    }
  }
  // Ids run from 0 to count - 1; the first one past the end gives null.
  EXPECT_EQ(cm->GetContainer(static_cast<int>(cases.size())), nullptr);
  // The sorted tube shows its tick, the others not.
  EXPECT_TRUE(TubeAt(3)->sortedTick->activeSelf());
  EXPECT_FALSE(TubeAt(2)->sortedTick->activeSelf());
}

TEST_F(BoardTest, SelectionRules) {
  // One tube for each rule: empty, sorted, and mixed, the only one that may be selected.
  SetStacks({{}, {C::RED, C::RED, C::RED, C::RED}, {C::RED, C::BLUE}});
  Container* empty = cm->GetContainer(0);
  Container* sorted = cm->GetContainer(1);
  Container* mixed = cm->GetContainer(2);
  empty->SelectCointainer();
  sorted->SelectCointainer();
  EXPECT_EQ(cm->selectedContainer, nullptr) << "an empty or sorted tube is not selected";
  mixed->SelectCointainer();
  EXPECT_EQ(cm->selectedContainer, mixed);
  EXPECT_TRUE(mixed->isSelected);
  // The removal is asked of the empty tube, although the mixed one is selected. It returns no ball
  // but still clears the selection of the other tube.
  EXPECT_EQ(empty->RemoveFromLast(true), nullptr);
  EXPECT_EQ(cm->selectedContainer, nullptr) << "a removal always ends the selection";
  EXPECT_FALSE(mixed->isSelected);

  // AddItem puts the ball in the stack before any animation.
  Item* ball = mixed->RemoveFromLast(false);
  // The ball is the BLUE from the top of {RED, BLUE}. No frame runs before the checks, so they see
  // the stack while the ball has yet to travel.
  empty->AddItem(ball);
  EXPECT_EQ(empty->items.size(), 1u);
  EXPECT_EQ(StackOf(0), (Stack{C::BLUE}));
  // A null ball is ignored and adds no entry to the stack.
  empty->AddItem(nullptr);
  EXPECT_EQ(empty->items.size(), 1u);
}

// A start board, the tubes tapped in order and the board expected afterwards. A pour takes two
// taps, source then destination, and adds one entry to ballsPerMove; a refused one adds none.
struct MoveCase {
  const char* name;
  std::vector<Stack> start;
  std::vector<int> taps;
  std::vector<Stack> end;
  std::vector<size_t> ballsPerMove;  // the history after the taps
};

TEST_F(BoardTest, MovesByTapping) {
  const std::vector<MoveCase> cases = {
      {"whole top run onto an empty tube",
       {{C::RED, C::BLUE, C::BLUE, C::BLUE}, {}},
       {0, 1},
       {{C::RED}, {C::BLUE, C::BLUE, C::BLUE}},
       {3}},
      {"one free place takes one ball of a run of three",
       {{C::RED, C::BLUE, C::BLUE, C::BLUE}, {C::GREEN, C::GREEN, C::BLUE}},
       {0, 1},
       {{C::RED, C::BLUE, C::BLUE}, {C::GREEN, C::GREEN, C::BLUE, C::BLUE}},
       {1}},
      {"different top colours: refused", {{C::RED, C::BLUE}, {C::GREEN}}, {0, 1}, {{C::RED, C::BLUE}, {C::GREEN}}, {}},
      {"full destination: refused",
       {{C::BLUE}, {C::GREEN, C::RED, C::GREEN, C::BLUE}},
       {0, 1},
       {{C::BLUE}, {C::GREEN, C::RED, C::GREEN, C::BLUE}},
       {}},
      {"tapping the selected tube again puts the ball back", {{C::RED, C::BLUE}, {}}, {0, 0}, {{C::RED, C::BLUE}, {}}, {}},
      {"an empty tube with nothing selected stays unselected", {{}, {C::RED}}, {0, 1, 0}, {{C::RED}, {}}, {1}},
      {"two moves make two history entries",
       {{C::RED, C::BLUE}, {C::RED}, {}},
       {0, 2, 0, 1},
       {{}, {C::RED, C::RED}, {C::BLUE}},
       {1, 1}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearBoard();
    SetStacks(c.start);
    for (int id : c.taps) {
      Tap(id);
      Settle();
    }
    for (size_t t = 0; t < c.end.size(); ++t) {
      EXPECT_EQ(StackOf(static_cast<int>(t)), c.end[t]) << "tube " << t;
      EXPECT_EQ(cm->state.tubes[t].balls, c.end[t]) << "the board state, tube " << t;
    }
    const std::vector<Move>& moves = gm->powerUpManager->moves;
    ASSERT_EQ(moves.size(), c.ballsPerMove.size());
    for (size_t m = 0; m < moves.size(); ++m) {
      EXPECT_EQ(moves[m].moveItems.size(), c.ballsPerMove[m]);
      EXPECT_EQ(static_cast<size_t>(moves[m].pour.count), c.ballsPerMove[m]) << "the recorded pour";
      for (const MoveItem& mi : moves[m].moveItems) {
        EXPECT_EQ(mi.origin, moves[m].moveItems[0].origin);
        EXPECT_EQ(mi.destination, moves[m].moveItems[0].destination);
      }
    }
    EXPECT_EQ(cm->selectedContainer, nullptr);
    EXPECT_TRUE(AppConstant::isEnableSelection(InputLock::Current()));
    // Every ball rests in its slot once the animations are over.
    for (Container* t : cm->containers) {
      for (size_t k = 0; k < t->items.size(); ++k) {
        EXPECT_NEAR(t->items[k]->transform().localPosition.y, t->SlotPosition(static_cast<int>(k), t->items[k]->size).y, 1e-4f);
      }
    }
  }
}

TEST_F(BoardTest, RefusedMoveShakesAndSoundsDeselect) {
  SetStacks({{C::RED, C::BLUE}, {C::GREEN}});
  platform::HeadlessAudio()->ClearEvents();
  Tap(0);
  Tap(1);
  // Looks while the shake is running: after Settle the angle is back at exactly 0, and a check
  // made only then could not tell whether the tube had shaken.
  app_->Step(2);
  EXPECT_NE(cm->GetContainer(0)->gameObject().transform().localEulerZ, 0.0f) << "the source shakes";
  Settle();
  EXPECT_EQ(cm->GetContainer(0)->transform().localEulerZ, 0.0f);
  EXPECT_TRUE(gm->powerUpManager->moves.empty());
}

TEST_F(BoardTest, TapsDuringAMoveAreIgnored) {
  SetStacks({{C::RED, C::BLUE, C::BLUE, C::BLUE}, {}, {C::GREEN}});
  Tap(0);
  Tap(1);
  EXPECT_FALSE(AppConstant::isEnableSelection(InputLock::Current()));
  EXPECT_EQ(cm->state.tubes[1].balls, (Stack{C::BLUE, C::BLUE, C::BLUE})) << "the state changes at once";
  lock->Release(LockReason::AddTubeAlert);  // a hold given back elsewhere does not open the board mid-move
  Tap(2);                                   // ignored: the move runs
  Tap(1);
  EXPECT_EQ(cm->selectedContainer, nullptr);
  Settle();
  EXPECT_EQ(StackOf(1), (Stack{C::BLUE, C::BLUE, C::BLUE}));
  EXPECT_EQ(StackOf(2), (Stack{C::GREEN}));
  EXPECT_EQ(gm->powerUpManager->moves.size(), 1u);
  EXPECT_TRUE(AppConstant::isEnableSelection(InputLock::Current()));
}

TEST_F(BoardTest, EveryLockReasonRefusesTapsUntilItsHolderLetsGo) {
  SetStacks({{C::RED}, {}});
  for (int r = 0; r < static_cast<int>(LockReason::kCount); ++r) {
    const auto reason = static_cast<LockReason>(r);
    SCOPED_TRACE(std::string(LockReasonName(reason)));
    lock->Acquire(reason);
    EXPECT_EQ(AppConstant::isMainMenu(InputLock::Current()), reason >= LockReason::MainMenu);
    EXPECT_EQ(AppConstant::isEnableSelection(InputLock::Current()), reason < LockReason::MainMenu ? false : true);
    Tap(0);
    EXPECT_EQ(cm->selectedContainer, nullptr);
    lock->Release(reason);
  }
  Tap(0);
  EXPECT_EQ(cm->selectedContainer, cm->GetContainer(0));
}

TEST_F(BoardTest, LettingGoOfOneReasonKeepsTheOthers) {
  SetStacks({{C::RED, C::BLUE, C::BLUE, C::BLUE}, {}, {C::GREEN}});
  Tap(0);
  Tap(1);
  lock->Acquire(LockReason::AddTubeAlert);
  lock->Release(LockReason::AddTubeAlert);  // an alert hidden mid-move
  EXPECT_FALSE(AppConstant::isEnableSelection(InputLock::Current())) << "the move still holds the tubes";
  Tap(2);
  Tap(1);
  Settle();
  EXPECT_EQ(StackOf(2), (Stack{C::GREEN}));
  EXPECT_EQ(gm->powerUpManager->moves.size(), 1u);
  lock->Acquire(LockReason::Pause);
  lock->ReleaseCover();
  EXPECT_TRUE(lock->TapsAllowed());
}

// A tube answers to the registry that made it and to its own lock, not to the scene's statics:
// a second board, which is not ContainerManager::CM, selects, pours and is gated on its own.
TEST_F(BoardTest, ATubeAnswersToItsOwnRegistryAndLock) {
  ClearBoard();
  platform::GameObject* other = platform::CreateGameObject("OtherBoard");
  auto* cm2 = other->AddComponent<ContainerManager>();
  auto* lock2 = other->AddComponent<InputLock>();
  cm2->container = cm->container;
  cm2->item = cm->item;
  cm2->containerPosList = layouts;
  cm2->listener = cm->listener;
  cm2->inputLock = lock2;
  cm2->containerCount = 3;
  cm2->itemCount = 2;
  cm2->items = {C::RED, C::RED, C::RED, C::BLUE, C::BLUE, C::BLUE, C::BLUE, C::RED};
  ASSERT_TRUE(cm2->InitLevel());
  app_->Step(1);
  ASSERT_EQ(ContainerManager::CM, cm) << "the first registry keeps the static";
  Settle();
  auto tap = [this, cm2](int id) {
    ASSERT_TRUE(platform::Input().TapObject(cm2->GetContainer(id)->gameObject()));
    app_->Step(1);
  };

  lock2->Acquire(LockReason::Pause);
  tap(0);
  EXPECT_EQ(cm2->selectedContainer, nullptr) << "its own lock refuses";
  lock2->Release(LockReason::Pause);
  tap(1);
  EXPECT_EQ(cm2->selectedContainer, cm2->GetContainer(1));
  EXPECT_EQ(cm->selectedContainer, nullptr);
  tap(2);
  EXPECT_TRUE(cm2->MoveRunning());
  EXPECT_EQ(cm2->state.tubes[2].balls, (Stack{C::RED})) << "its own state changes at once";
  Settle();
  EXPECT_FALSE(cm2->MoveRunning());
  EXPECT_EQ(cm2->GetContainer(2)->items.size(), 1u);
  EXPECT_EQ(cm2->state.tubes[1].balls, (Stack{C::BLUE, C::BLUE, C::BLUE}));
  EXPECT_TRUE(cm->state.tubes.empty()) << "the first board is untouched";
}

TEST_F(BoardTest, SortingATubeShowsTickAndConfetti) {
  // The RED on tube 1 completes the three in tube 0. Tube 2 holds three BLUE, one short of full,
  // so it is not sorted and can still be selected for the refused move later.
  SetStacks({{C::RED, C::RED, C::RED}, {C::BLUE, C::RED}, {C::BLUE, C::BLUE, C::BLUE}});
  // Counts the children of a tube by name, as the confetti hangs under the tube it belongs to.
  auto confettiOn = [this](int id) {
    int n = 0;
    for (platform::Transform* child : cm->GetContainer(id)->transform().children()) n += child->gameObject().name == "Confetti";
    return n;
  };
  Tap(1);
  Tap(0);
  Settle();
  EXPECT_TRUE(cm->GetContainer(0)->isSorted);
  EXPECT_TRUE(TubeAt(0)->sortedTick->activeSelf());
  EXPECT_NEAR(TubeAt(0)->sortedTick->transform().localPosition.y, 1.9f, 1e-4f);
  // A refused move onto a full single-colour tube replays its confetti (the test runs anyway).
  Tap(2);
  Tap(0);
  // A few frames only: the confetti is counted while the replay is on, before Settle lets it run
  // out.
  app_->Step(3);
  EXPECT_EQ(confettiOn(0), 1);
  Settle();
}

}  // namespace
