#pragma once
// The move records. A Move is the data of one accepted pour (origin, destination, count), so
// undo is its inverse on the board state; `moveItems` lists the balls as they were carried,
// one MoveItem per ball, for the scene.
#include <vector>

#include "board/board_state.h"

class Container;

struct MoveItem {
  Container* origin = nullptr;
  Container* destination = nullptr;
};

struct Move {
  Pour pour;  // what the move carried on the board state
  std::vector<MoveItem> moveItems;
};
