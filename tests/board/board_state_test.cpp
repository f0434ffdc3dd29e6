// The board state: the pour, the win test, and undo as the inverse of a recorded pour.
#include "board/board_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/random.h"

namespace {

using C = ColorCode;

// Each stack is listed bottom first, so its last entry is the top ball. All tubes share one
// capacity, and itemCount matters only to the win test, so pour tests leave it at 0.
BoardState Board(std::vector<std::vector<C>> stacks, int capacity = 4, int itemCount = 0) {
  BoardState s;
  for (auto& balls : stacks) s.tubes.push_back(BoardTube{capacity, std::move(balls)});
  s.itemCount = itemCount;
  return s;
}

TEST(BoardState, ApplyPourCarriesTheTopRunAsFarAsTheRuleAllows) {
  struct Case {
    const char* name;
    BoardState board;
    int from, to;
    Pour carried;
    BoardState after;
  };
  const std::vector<Case> cases = {
      {"whole run onto an empty tube",
       Board({{C::RED, C::BLUE, C::BLUE, C::BLUE}, {}}),
       0,
       1,
       {0, 1, 3, C::BLUE},
       Board({{C::RED}, {C::BLUE, C::BLUE, C::BLUE}})},
      {"one free place takes one of three",
       Board({{C::RED, C::BLUE, C::BLUE, C::BLUE}, {C::GREEN, C::BLUE, C::BLUE}}),
       0,
       1,
       {0, 1, 1, C::BLUE},
       Board({{C::RED, C::BLUE, C::BLUE}, {C::GREEN, C::BLUE, C::BLUE, C::BLUE}})},
      {"full destination refuses",
       Board({{C::RED}, {C::RED, C::RED, C::RED, C::RED}}),
       0,
       1,
       {0, 1, 0, C::NONE},
       Board({{C::RED}, {C::RED, C::RED, C::RED, C::RED}})},
      {"colours differ", Board({{C::RED}, {C::BLUE}}), 0, 1, {0, 1, 0, C::NONE}, Board({{C::RED}, {C::BLUE}})},
      {"empty source", Board({{}, {}}), 0, 1, {0, 1, 0, C::NONE}, Board({{}, {}})},
      {"same tube", Board({{C::RED}, {}}), 0, 0, {0, 0, 0, C::NONE}, Board({{C::RED}, {}})},
      {"unknown tube", Board({{C::RED}, {}}), 0, 5, {0, 5, 0, C::NONE}, Board({{C::RED}, {}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardState s = c.board;
    EXPECT_EQ(s.PourCount(c.from, c.to), c.carried.count);
    EXPECT_EQ(ApplyPour(s, c.from, c.to), c.carried);
    EXPECT_EQ(s, c.after);
  }
}

// With capacity 2 and two colours, two tubes must be full of one colour. The second board has all
// the balls, but BLUE is split over two tubes, so only one tube counts and the level is not
// solved.
TEST(BoardState, SolvedWhenAsManyTubesAreSortedAsTheLevelHasColours) {
  EXPECT_TRUE(Board({{C::RED, C::RED}, {C::BLUE, C::BLUE}, {}}, 2, 2).IsSolved());
  EXPECT_FALSE(Board({{C::RED, C::RED}, {C::BLUE}, {C::BLUE}}, 2, 2).IsSolved());
  EXPECT_FALSE(Board({{C::RED}, {}}, 2, 1).IsSolved()) << "a tube short of its capacity is not sorted";
  EXPECT_EQ(Board({{}, {}}, 2, 0).SortedCount(), 0) << "empty tubes are not sorted";
}

TEST(BoardState, UndoRefusesAPourTheBoardDoesNotShow) {
  BoardState s = Board({{C::RED}, {C::BLUE, C::BLUE}});
  const BoardState before = s;
  EXPECT_FALSE(UndoPour(s, Pour{0, 1, 2, C::RED})) << "wrong colour on top";
  EXPECT_FALSE(UndoPour(s, Pour{0, 1, 3, C::BLUE})) << "more balls than the destination holds";
  EXPECT_FALSE(UndoPour(s, Pour{0, 9, 1, C::BLUE}));
  // A refused undo must leave the board whole: no ball may have moved before the refusal.
  EXPECT_EQ(s, before);
}

// Random boards, random pours (refused ones included): undoing the recorded pours newest first
// gives back every earlier state.
TEST(BoardState, UndoIsTheInverseOfARecordedPour) {
  // The fixed seed makes a failing round come up again on the next run.
  platform::RandomSource random(20260101);
  for (int round = 0; round < 300; ++round) {
    const int tubes = random.Range(3, 9);
    const int capacity = random.Range(1, 7);
    BoardState s;
    for (int t = 0; t < tubes; ++t) s.tubes.push_back(BoardTube{capacity, {}});
    for (int t = 0; t < tubes; ++t) {
      const int n = random.Range(0, capacity + 1);
      for (int k = 0; k < n; ++k) s.tubes[static_cast<size_t>(t)].balls.push_back(static_cast<C>(random.Range(0, 4)));
    }
    // states holds one entry more than history: the start board, then the board after each
    // accepted pour. Its last entry therefore always equals s while pours are applied.
    std::vector<BoardState> states{s};
    std::vector<Pour> history;
    for (int step = 0; step < 40; ++step) {
      const Pour p = ApplyPour(s, random.Range(0, tubes), random.Range(0, tubes));
      // A refused pour is not recorded, as there would be nothing to undo and the two lists would
      // drift apart.
      if (p.count == 0) {
        EXPECT_EQ(s, states.back()) << "a refused pour changes nothing";
        continue;
      }
      EXPECT_EQ(s.tubes[static_cast<size_t>(p.destination)].Top(), p.color);
      history.push_back(p);
      states.push_back(s);
    }
    // Newest first is required, since UndoPour accepts a pour only if its balls are still on top
    // of the destination. Once both lists are popped, the last state is the board from before that
    // pour.
    while (!history.empty()) {
      ASSERT_TRUE(UndoPour(s, history.back()));
      history.pop_back();
      states.pop_back();
      ASSERT_EQ(s, states.back()) << "round " << round;
    }
  }
}

}  // namespace
