// Legal moves on the live board and the attention animation of the booster buttons; re-dressing
// the balls with another skin.
#include <gtest/gtest.h>

#include "board/board_fixture.h"
#include "levels/game_screen.h"
#include "platform/ui.h"

namespace {

// Reduces moves to pairs of tube ids in the order they were reported, so the comparisons below
// check the order of the list as well as its content.
std::vector<std::pair<int, int>> Ids(const std::vector<MoveItem>& moves) {
  std::vector<std::pair<int, int>> out;
  for (const MoveItem& m : moves) out.emplace_back(m.origin->id, m.destination->id);
  return out;
}

TEST_F(BoardTest, PossibleMoves) {
  struct Case {
    const char* name;
    std::vector<Stack> tubes;
    std::vector<std::pair<int, int>> moves;
  };
  const std::vector<Case> cases = {
      {"sorted tubes and empties only", {{C::RED, C::RED, C::RED, C::RED}, {}, {}}, {}},
      {"a lone ball is not offered an empty tube", {{C::RED}, {}, {C::BLUE, C::GREEN}}, {{2, 1}}},
      {"a lone ball goes onto its colour", {{C::RED}, {C::BLUE, C::RED}, {}}, {{0, 1}, {1, 0}, {1, 2}}},
      {"full and different tops block", {{C::RED, C::BLUE}, {C::GREEN, C::RED, C::GREEN, C::GREEN}, {C::GREEN}}, {{1, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearBoard();
    SetStacks(c.tubes);
    EXPECT_EQ(Ids(gm->powerUpManager->GetPossibleMove()), c.moves);
  }
}

TEST_F(BoardTest, AttentionWhenNoMoveIsLeft) {
  auto* screen = platform::CreateGameObject("GameplayPanel")->AddComponent<GameScreen>();
  platform::GameObject* group = platform::CreateGameObject("Boosters");
  auto* anim = group->AddComponent<platform::Animator>();
  // Starts switched off, so that finding it on later can only be the work of CheckPossibleMoves.
  anim->SetEnabled(false);
  screen->powerUpGameplayBtns = group;
  context.gameScreen = screen;
  // The screen goes into the context before Bind, because the manager reaches the booster group
  // through it.
  gm->powerUpManager->Bind(context);
  app_->Step(1);
  // Three full tubes with BLUE, RED and GREEN on top: there is no room anywhere, so no pour is
  // legal.
  SetStacks({{C::RED, C::BLUE, C::RED, C::BLUE}, {C::BLUE, C::RED, C::BLUE, C::RED}, {C::GREEN, C::GREEN, C::GREEN, C::GREEN}});
  gm->isTutorialOn = true;
  gm->powerUpManager->CheckPossibleMoves();
  EXPECT_FALSE(anim->enabled()) << "never during the tutorial";
  gm->isTutorialOn = false;
  // Drops earlier lines, so the message looked for below must come from the second check.
  platform::ClearLogLines();
  gm->powerUpManager->CheckPossibleMoves();
  EXPECT_TRUE(anim->enabled());
  EXPECT_TRUE(platform::LogContains("NO POSSIBLE MOVE"));
}

TEST_F(BoardTest, ChosenSkinRedressesEveryBall) {
  SetStacks({{C::RED, C::BLUE}, {C::GREEN}, {}});
  gm->playerInfo.SetActiveItemSkin(ShapeType::STAR_DOTS);
  gm->ApplySelectedSkinItem();
  for (Container* t : cm->containers) {
    for (Item* it : t->items) {
      auto* ball = static_cast<Ball*>(it);
      EXPECT_EQ(ball->shape, ShapeType::STAR_DOTS);
      EXPECT_EQ(ball->activeSprite->sprite, "SpriteTypes/STAR_DOTS/SHAPE");
      EXPECT_EQ(ball->activeDetail->sprite, "SpriteTypes/STAR_DOTS/DETAIL");
      // The skin changes only the sprites; the tint still follows the colour of the ball.
      EXPECT_EQ(ball->activeSprite->color, gm->colorManager.GetColor(ball->color));
    }
  }
  EXPECT_EQ(StackOf(0), (Stack{C::RED, C::BLUE})) << "colours stay";
}

// Putting one tube's ball down leaves another tube's lifted ball the registry's selection: a
// hint that ends on its origin after the player lifted elsewhere once left a lifted tube that
// the registry had forgotten, and the next tap lifted a second one.
TEST_F(BoardTest, DeselectingATubeKeepsAnotherTubesSelection) {
  SetStacks({{C::RED, C::BLUE}, {C::GREEN}, {}});
  Container* hinted = cm->containers[0];
  Container* lifted = cm->containers[1];
  hinted->SelectCointainer();
  lifted->SelectCointainer();
  ASSERT_EQ(cm->selectedContainer, lifted);
  hinted->DeSelectCointainer();
  EXPECT_EQ(cm->selectedContainer, lifted);
  EXPECT_TRUE(lifted->isSelected);
  lifted->DeSelectCointainer();
  EXPECT_EQ(cm->selectedContainer, nullptr);
}

// Symbols off by default; on, every ball on the board carries its own colour's mark at once and
// balls made later too; off again, none.
TEST_F(BoardTest, SymbolsMarkEveryBallByItsColour) {
  SetStacks({{C::RED, C::BLUE}, {C::GREEN, C::C18}, {}});
  const auto marks = [this] {
    std::vector<std::string> out;
    for (Container* t : cm->containers) {
      for (Item* it : t->items) out.push_back(static_cast<Ball*>(it)->activeSymbol->sprite);
    }
    return out;
  };
  EXPECT_FALSE(cm->showSymbols);
  EXPECT_EQ(marks(), (std::vector<std::string>{"", "", "", ""}));
  cm->ShowSymbols(true);
  EXPECT_EQ(marks(), (std::vector<std::string>{"Symbols/RED", "Symbols/BLUE", "Symbols/GREEN", "Symbols/C18"}));
  ClearBoard();
  SetStacks({{C::YELLOW}, {}});
  EXPECT_EQ(marks(), (std::vector<std::string>{"Symbols/YELLOW"}));
  cm->ShowSymbols(false);
  EXPECT_EQ(marks(), (std::vector<std::string>{""}));
}

}  // namespace
