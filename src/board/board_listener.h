#pragma once
// The one seam through which the board tells the level flow about taps and moves; the board
// knows nothing of the level manager, the gameplay controller or the solver.
#include <vector>

#include "board/board_state.h"
#include "board/move.h"

class Container;

// The sounds the board asks for.
enum class BoardCue { tubeSelect, tubeDeselect, addBall, LevelComplete };

class BoardListener {
 public:
  virtual ~BoardListener() = default;
  // Whether anything outside the board (a menu, an alert, a panel) refuses taps on tubes. A
  // running move refuses them on the board's side.
  virtual bool TapsAllowed() const = 0;
  // The move history the moves are recorded in (nullptr: none is kept).
  virtual std::vector<Move>* History() = 0;
  // A move has started: `pour` is already applied to the board state.
  virtual void MoveStarted(const Pour& pour) = 0;
  // A tube became sorted during a move: the win test.
  virtual void TubeSorted() = 0;
  // The move is over, also a refused one (count 0); the last ball has landed.
  virtual void MoveEnded(const Pour& pour) = 0;
  virtual void PlayCue(BoardCue cue) = 0;
};
