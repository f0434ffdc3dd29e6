#pragma once
// The level flow's side of the board's seam: taps gated by the menus and alerts, moves recorded
// in the boosters' history, the win test of the level manager, the finished move reported to
// the solver, and the board's sounds.
#include <vector>

#include "board/board_listener.h"
#include "platform/scene.h"

class BoardFlow : public platform::Component, public BoardListener {
 public:
  bool TapsAllowed() const override;
  std::vector<Move>* History() override;
  void MoveStarted(const Pour& pour) override;
  void TubeSorted() override;
  void MoveEnded(const Pour& pour) override;
  void PlayCue(BoardCue cue) override;
};
