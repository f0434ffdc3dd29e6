#pragma once
// The one seam through which the board tells the level flow about taps and moves; the board
// knows nothing of the level manager, the gameplay controller or the solver.
#include <vector>

#include "board/board_state.h"
#include "board/color_code.h"
#include "board/move.h"

class Container;
namespace platform {
class GameObject;
}

// The sounds the board asks for.
enum class BoardCue { tubeSelect, tubeDeselect, addBall, LevelComplete };

class BoardListener {
 public:
  virtual ~BoardListener() = default;
  // The move history the moves are recorded in (nullptr: none is kept).
  virtual std::vector<Move>* History() = 0;
  // A move has started: `pour` is already applied to the board state.
  virtual void MoveStarted(const Pour& pour) = 0;
  // A move's destination shows itself sorted, as the board state holds it, once its last ball
  // is in: the win test.
  virtual void TubeSorted() = 0;
  // The move is over, also a refused one (count 0); the last ball has landed.
  virtual void MoveEnded(const Pour& pour) = 0;
  virtual void PlayCue(BoardCue cue) = 0;

  // What the board builder asks of the player's side: the ball skin, and the chance in percent
  // (1..100 rolls) of a key in an empty tube, or -1 when no key may be placed (the keys are full).
  virtual ShapeType BallSkin() const = 0;
  virtual int KeyChance() const = 0;
  // A ball touched the board's key: the key is the player's; `key` flies to the chest.
  virtual void KeyCollected(platform::GameObject& key) = 0;
};
