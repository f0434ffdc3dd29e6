#pragma once
// A board as plain data for the solver outside a game scene (the level tools, tests and
// benchmarks): its tubes and its number of colours, a text form, and the filling of a
// catalogue level.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_state.h"
#include "solver/puzzle_solver.h"

struct SolverBoard {
  std::vector<ContainerPS> tubes;  // id = list position
  int itemCount = 0;               // colours; that many sorted tubes win
};

// A solver host over a SolverBoard: the board stands in for the live one, the gameplay flags
// are plain fields, and the stuck help and the moves counter are counted.
class SnapshotSolverHost : public SolverHost {
 public:
  SolverBoard board;
  bool tutorialOn = false;
  bool levelCompleted = false;
  int noMovesLeftHelpCalls = 0;
  int bestMovesSetCalls = 0;

  int ContainerCount() const override { return static_cast<int>(board.tubes.size()); }
  int32_t ContainerId(int index) const override { return Tube(index).id; }
  int32_t ContainerCapacity(int index) const override { return Tube(index).capacity; }
  int ContainerItemCount(int index) const override { return Tube(index).items.size(); }
  const ColorCode* ContainerItemColor(int index, int slot) const override { return &Tube(index).items[slot].color; }
  int LevelItemCount() const override { return board.itemCount; }
  Container* GetContainer(int32_t /*id*/) const override { return nullptr; }
  bool IsTutorialOn() const override { return tutorialOn; }
  bool IsLevelCompleted() const override { return levelCompleted; }
  void NoMovesLeftHelp() override { ++noMovesLeftHelpCalls; }
  void OnBestMovesSet(int32_t /*bestMoves*/) override { ++bestMovesSetCalls; }

 private:
  const ContainerPS& Tube(int index) const { return board.tubes[static_cast<size_t>(index)]; }
};

namespace solver_board {

inline constexpr int kMaxTextTubes = 64;

// The text form: tubes separated by commas, each tube's balls from the TOP down, one letter a
// colour ('a' = colour 0 ... 'r' = colour 17); an empty field is an empty tube. The board's
// number of colours is the number of distinct letters. Spaces around fields are ignored.
std::optional<SolverBoard> ParseBoardText(std::string_view text, int capacity, std::string* error);
std::string BoardText(const SolverBoard& board);

// The board a catalogue level fills: `containerCount` tubes, the first `itemCount` filled with
// `capacity` balls each from `items` in order, bottom first. Refuses an entry the board builder
// refuses (3..18 tubes, colours within the tubes, too few items, a colour that is not a ball).
std::optional<SolverBoard> BoardFromDeal(int containerCount, int itemCount, const std::vector<ColorCode>& items, int capacity,
                                         std::string* error);
// The same for a level record (`LevelContainers`: containerCount, itemCount, items).
template <class Level>
std::optional<SolverBoard> BoardFromLevel(const Level& level, int capacity, std::string* error) {
  return BoardFromDeal(level.containerCount, level.itemCount, level.items, capacity, error);
}

// The solver's tubes for a board state (tube ids = list positions) and back.
SolverBoard FromState(const BoardState& state);
BoardState ToState(const SolverBoard& board);

// Every colour in use occurs exactly `capacity` times and all tubes have one capacity.
bool IsWellFormed(const SolverBoard& board, std::string* error);

}  // namespace solver_board
