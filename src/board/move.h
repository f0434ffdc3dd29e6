#pragma once
// The move records: one MoveItem per ball carried, one Move per accepted move.
#include <vector>

class Container;

struct MoveItem {
  Container* origin = nullptr;
  Container* destination = nullptr;
};

struct Move {
  std::vector<MoveItem> moveItems;
};
