#include "board/board_state.h"

int BoardState::PourCount(int origin, int destination) const {
  if (!HasTube(origin) || !HasTube(destination) || origin == destination) return 0;
  const BoardTube& s = tubes[static_cast<size_t>(origin)];
  const BoardTube& d = tubes[static_cast<size_t>(destination)];
  return pour_rule::PourCount(s.Count(), s.Colors(), d.Count(), d.Colors(), d.capacity);
}

int BoardState::SortedCount() const {
  int sorted = 0;
  for (const BoardTube& t : tubes) sorted += t.IsSorted() ? 1 : 0;
  return sorted;
}

Pour ApplyPour(BoardState& state, int origin, int destination) {
  Pour pour{origin, destination, state.PourCount(origin, destination), ColorCode::NONE};
  if (pour.count == 0) return pour;
  BoardTube& s = state.tubes[static_cast<size_t>(origin)];
  BoardTube& d = state.tubes[static_cast<size_t>(destination)];
  pour.color = s.Top();
  s.balls.resize(s.balls.size() - static_cast<size_t>(pour.count));
  d.balls.insert(d.balls.end(), static_cast<size_t>(pour.count), pour.color);
  return pour;
}

bool UndoPour(BoardState& state, const Pour& pour) {
  if (pour.count <= 0) return pour.count == 0;
  if (!state.HasTube(pour.origin) || !state.HasTube(pour.destination) || pour.origin == pour.destination) return false;
  BoardTube& s = state.tubes[static_cast<size_t>(pour.origin)];
  BoardTube& d = state.tubes[static_cast<size_t>(pour.destination)];
  if (d.Count() < pour.count || s.Count() + pour.count > s.capacity) return false;
  for (int i = 0; i < pour.count; ++i) {
    if (d.balls[d.balls.size() - 1 - static_cast<size_t>(i)] != pour.color) return false;
  }
  d.balls.resize(d.balls.size() - static_cast<size_t>(pour.count));
  s.balls.insert(s.balls.end(), static_cast<size_t>(pour.count), pour.color);
  return true;
}
