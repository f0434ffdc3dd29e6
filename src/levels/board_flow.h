#pragma once
// The level flow's side of the board's seam: moves recorded in the boosters' history, the win
// test of the level manager, the finished move reported to the solver, the board's sounds, the
// ball skin and the keys. Taps are gated by the scene's input lock alone, on the board's side.
#include <vector>

#include "board/board_listener.h"
#include "flow/scene_context.h"
#include "platform/scene.h"

class BoardFlow : public platform::Component, public BoardListener {
 public:
  // The scene's pieces, handed over when the scene is built (before Awake).
  void Bind(const SceneContext& scene) { scene_ = scene; }

  std::vector<Move>* History() override;
  void MoveStarted(const Pour& pour) override;
  void TubeSorted() override;
  void MoveEnded(const Pour& pour) override;
  void PlayCue(BoardCue cue) override;
  ShapeType BallSkin() const override;
  int KeyChance() const override;
  void KeyCollected(platform::GameObject& key) override;

 private:
  SceneContext scene_;
};
