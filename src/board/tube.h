#pragma once
// The tappable tube of the board.
#include "board/board_listener.h"
#include "board/board_state.h"
#include "board/container.h"
#include "board/input_lock.h"
#include "board/move.h"
#include "platform/scene.h"
#include "platform/tasks.h"

class Tube : public Container {
 public:
  platform::GameObject* sortedTick = nullptr;  // child shown while sorted
  platform::Template completeConfetti;         // optional effect template
  // The scene's tap lock, handed over by the board registry when the tube is made: the one
  // gate of a tap (a move running, a prompt, an alert, a menu over the board).
  InputLock* inputLock = nullptr;

  // Tap handler: lifts the top ball, puts it back, or starts a move from the selected tube.
  void OnMouseDown() override;
  // The move task on this (destination) tube: one ball per pass, the next pass as a new task.
  // It animates the pour the tap applied to the board state, ball by ball; once the last ball
  // is in, the tube shows what the state says of it (sorted: tick, confetti, the win test).
  platform::Task MoveItem(Container* selectedContainer);
  // Appends MoveItem(origin, destination) to the last Move of the history, if any.
  void RecordMoveItem(Container* origin, Container* destination, Item* item);
  // The sortedness plus the tick.
  void ShowSorted(bool sorted) override;
  void PlayConfetti();

  // The tap handler's decision without the pointer check (also used by the headless runner).
  void HandleTap();

 private:
  BoardListener* Listener() const;
  void Cue(BoardCue cue) const;
  Pour pour_;         // the move in progress, applied to the board state when it started
  int carrying_ = 0;  // its balls not yet taken from the source
};
