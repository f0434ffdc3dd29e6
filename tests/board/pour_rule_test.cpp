/*
 * Checks the arithmetic of a pour on plain vectors, without a scene or tubes. Stacks are written
 * from bottom to top, and the rule sees them only as a size and a function from index to colour,
 * which the small helpers here supply. One test covers how many balls move, the other when a stack
 * counts as one colour or as sorted.
 */
#include "board/pour_rule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using C = ColorCode;
using Stack = std::vector<C>;

// The returned function refers to the stack and does not copy it, so the stack must outlive it.
// The index is not checked and must stay below the size.
auto At(const Stack& s) {
  return [&s](int i) { return s[static_cast<size_t>(i)]; };
}

int Pour(const Stack& src, const Stack& dst, int capacity) {
  return pour_rule::PourCount(static_cast<int>(src.size()), At(src), static_cast<int>(dst.size()), At(dst), capacity);
}

struct PourCase {
  const char* name;
  Stack src;
  Stack dst;
  int capacity;
  int expected;
};

TEST(PourRule, CarriesTheTopRunLimitedByRoom) {
  // The count is the smaller of the top run and the free room, or 0 when the tops differ. A run of
  // three over three balls at capacity 4 gives min(3, 1) = 1.
  const std::vector<PourCase> cases = {
      {"whole run onto empty", {C::RED, C::BLUE, C::BLUE, C::BLUE}, {}, 4, 3},
      {"one free place takes one of three", {C::RED, C::BLUE, C::BLUE, C::BLUE}, {C::BLUE, C::GREEN, C::BLUE}, 4, 1},
      {"matching top", {C::GREEN, C::RED}, {C::RED}, 4, 1},
      {"full destination refuses", {C::RED}, {C::RED, C::RED, C::RED, C::RED}, 4, 0},
      {"colours differ", {C::RED}, {C::BLUE}, 4, 0},
      {"empty source", {}, {}, 4, 0},
      {"run of whole stack", {C::PINK, C::PINK}, {C::PINK}, 4, 2},
  };
  for (const PourCase& c : cases) EXPECT_EQ(Pour(c.src, c.dst, c.capacity), c.expected) << c.name;
}

TEST(PourRule, SortednessAndSameColour) {
  const Stack empty;
  const Stack one{C::RED};
  const Stack full{C::RED, C::RED, C::RED, C::RED};
  const Stack short3{C::RED, C::RED, C::RED};
  const Stack mixed{C::RED, C::RED, C::BLUE, C::RED};
  // An empty stack passes as one colour, yet sorted also asks for a full tube, so 0, 1 or 3 equal
  // balls at capacity 4 are not sorted.
  EXPECT_TRUE(pour_rule::IsSameColor(0, At(empty)));
  EXPECT_TRUE(pour_rule::IsSameColor(1, At(one)));
  EXPECT_FALSE(pour_rule::IsSorted(0, At(empty), 4));
  EXPECT_FALSE(pour_rule::IsSorted(1, At(one), 4));
  EXPECT_TRUE(pour_rule::IsSorted(4, At(full), 4));
  EXPECT_FALSE(pour_rule::IsSorted(3, At(short3), 4));
  EXPECT_FALSE(pour_rule::IsSorted(4, At(mixed), 4));
  // The BLUE ball ends the run after one, although two more RED balls lie beneath it.
  EXPECT_EQ(pour_rule::TopRunLength(4, At(mixed)), 1);
}

}  // namespace
