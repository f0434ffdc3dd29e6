// The board text form and the filling of a catalogue level.
#include "solver/solver_board.h"

#include "board/levels_data.h"

#include <gtest/gtest.h>

namespace {

using C = ColorCode;

TEST(SolverBoard, TextIsTopFirstAndRoundTrips) {
  std::string error;
  // Spaces are skipped, and a part with nothing else in it is an empty tube that keeps its
  // position.
  auto b = solver_board::ParseBoardText(" ab , ,c", 4, &error);
  ASSERT_TRUE(b) << error;
  ASSERT_EQ(b->tubes.size(), 3u);
  EXPECT_EQ(b->tubes[0], (ContainerPS(0, 4, {C::PURPLE, C::YELLOW})));  // bottom b, top a
  EXPECT_TRUE(b->tubes[1].IsEmpty());
  EXPECT_EQ(b->tubes[2], (ContainerPS(2, 4, {C::GREEN})));
  EXPECT_EQ(b->itemCount, 3);
  // The text comes back without the spaces, so the round trip gives the normal form, not the exact
  // input.
  EXPECT_EQ(solver_board::BoardText(*b), "ab,,c");
}

TEST(SolverBoard, TextErrors) {
  struct Case {
    const char* text;
    int capacity;
    const char* fragment;
  };
  const std::vector<Case> cases = {
      {"", 4, "empty"},      {"abcde,", 4, "capacity is 4"}, {"aZ,", 4, "not a colour letter"}, {"as", 4, "not a colour letter"},
      {"ab", 0, "capacity"}, {"ab", 13, "capacity"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(solver_board::ParseBoardText(c.text, c.capacity, &error)) << c.text;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << ": " << error;
  }
}

TEST(SolverBoard, CatalogueLevelFillsTheFirstTubesBottomFirst) {
  LevelContainers level;
  level.containerCount = 4;
  level.itemCount = 2;
  // Two colours at capacity 4 use the first 8 items: 0 to 3 fill tube 0 and 4 to 7 fill tube 1.
  // The ninth, GREEN, must not reach the board.
  level.items = {C::RED, C::BLUE, C::RED, C::BLUE, C::BLUE, C::RED, C::BLUE, C::RED, C::GREEN};  // last unused
  std::string error;
  auto b = solver_board::BoardFromLevel(level, 4, &error);
  ASSERT_TRUE(b) << error;
  ASSERT_EQ(b->tubes.size(), 4u);
  EXPECT_EQ(b->tubes[0], (ContainerPS(0, 4, {C::RED, C::BLUE, C::RED, C::BLUE})));
  EXPECT_EQ(b->tubes[1], (ContainerPS(1, 4, {C::BLUE, C::RED, C::BLUE, C::RED})));
  EXPECT_TRUE(b->tubes[2].IsEmpty() && b->tubes[3].IsEmpty());
  EXPECT_EQ(b->itemCount, 2);
  EXPECT_TRUE(solver_board::IsWellFormed(*b, &error)) << error;
}

TEST(SolverBoard, CatalogueLevelsTheBuilderRefuses) {
  // The accepted baseline: one colour needs 4 items, and exactly 4 are given. Each case below
  // copies it and changes one field.
  LevelContainers ok;
  ok.containerCount = 3;
  ok.itemCount = 1;
  ok.items = {C::RED, C::RED, C::RED, C::RED};
  struct Case {
    const char* name;
    LevelContainers level;
  };
  std::vector<Case> cases;
  cases.push_back({"two tubes", ok});
  cases.back().level.containerCount = 2;
  cases.push_back({"nineteen tubes", ok});
  cases.back().level.containerCount = 19;
  cases.push_back({"more colours than tubes", ok});
  cases.back().level.itemCount = 4;
  cases.push_back({"too few items", ok});
  cases.back().level.items.pop_back();
  cases.push_back({"NONE is no ball", ok});
  // Index 2 is among the four items the level uses, so the builder has to read it.
  cases.back().level.items[2] = C::NONE;
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(solver_board::BoardFromLevel(c.level, 4, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  // The unchanged baseline passes, so the refusals come from the changes. It also shows that the
  // error pointer may be null here.
  EXPECT_TRUE(solver_board::BoardFromLevel(ok, 4, nullptr));
}

TEST(SolverBoard, WellFormedMeansEachColourFillsOneTube) {
  std::string error;
  // Here a has 2 balls and b has 3 at capacity 3. Parsing accepts this, because ball counts are
  // left to IsWellFormed.
  auto uneven = solver_board::ParseBoardText("aab,bb,", 3, &error);
  ASSERT_TRUE(uneven);
  EXPECT_FALSE(solver_board::IsWellFormed(*uneven, &error));
  EXPECT_NE(error.find("colour a has 2 balls"), std::string::npos) << error;
  // One more a gives 3 of each colour, a full tube's worth; they need not be sorted to be well
  // formed.
  auto even = solver_board::ParseBoardText("aab,bba,", 3, &error);
  ASSERT_TRUE(even);
  EXPECT_TRUE(solver_board::IsWellFormed(*even, &error)) << error;
}

}  // namespace
