#pragma once
// The move history of the level attempt, the boosters carried out on the board, and the
// detection of legal moves.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/board_state.h"
#include "board/move.h"
#include "flow/scene_context.h"
#include "platform/scene.h"

class Container;

class PowerUpManager : public platform::Component {
 public:
  std::vector<Move> moves;  // oldest first; its length is the number of moves made

  // The scene's pieces, handed over when the scene is built (before Awake).
  void Bind(const SceneContext& scene) { scene_ = scene; }

  // Boosters (power_up_boosters.cpp).
  bool PerformUndo();
  bool PerformHint();
  void StopHintAnimation();
  void AddContainerOnWatchAdPowerUp();
  void SkipLevelPowerUp();
  // A layout exists for one more tube (else `reason` says why not).
  bool CanAddContainer(std::string* reason = nullptr) const;

  // Every legal move on the live board, origin order then destination order.
  std::vector<MoveItem> GetPossibleMove() const;
  // Draws attention to the booster buttons when no legal move exists (not in the tutorial).
  void CheckPossibleMoves();
  // Ends the hint on a press after the frame it was shown in.
  void StopHintOnPress();
  // Whether the last hint was shown on this very board (it was paid for there).
  bool HintPaidFor(const BoardState& board) const { return hintBoard && *hintBoard == board; }

 private:
  Container* hintOrigin = nullptr;
  Container* hintDestination = nullptr;
  // The frame the current hint was shown in: a press of that same frame (the one that asked for
  // it) does not end it.
  int64_t hintShownFrame = -1;
  // The board the last hint was shown on.
  std::optional<BoardState> hintBoard;
  SceneContext scene_;
};
