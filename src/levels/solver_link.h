#pragma once
// The solver of the game scene, wired to the live board: it reads the tubes of the board
// registry, the flags of the gameplay controller and shows the screen manager's stuck help.
// NOTE: the solver is a plain object held here; when it becomes a component of the scene this
// link shrinks to the SolverHost.
#include <memory>

#include "platform/scene.h"
#include "solver/puzzle_solver.h"

class BoardSolverHost : public SolverHost {
 public:
  int ContainerCount() const override;
  int32_t ContainerId(int index) const override;
  int32_t ContainerCapacity(int index) const override;
  int ContainerItemCount(int index) const override;
  const ColorCode* ContainerItemColor(int index, int slot) const override;
  int LevelItemCount() const override;
  Container* GetContainer(int32_t id) const override;
  bool IsTutorialOn() const override;
  bool IsLevelCompleted() const override;
  void NoMovesLeftHelp() override;
  void OnBestMovesSet(int32_t bestMoves) override;
};

// Owns the scene's solver; registers it as `puzzleSolver` of the gameplay controller.
class SolverLink : public platform::Component {
 public:
  SolverLink();
  ~SolverLink() override;

  PuzzuleSolver& solver() { return *solver_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  BoardSolverHost host_;
  std::unique_ptr<PuzzuleSolver> solver_;
};
