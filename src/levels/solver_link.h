#pragma once
// The solver of the game scene, wired to the live board: it reads the tubes of the board
// registry, the flags of the gameplay controller and shows the screen manager's stuck help.
// NOTE: the solver is a plain object held here; when it becomes a component of the scene this
// link shrinks to the SolverHost.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "board/board_state.h"
#include "flow/scene_context.h"
#include "platform/scene.h"
#include "platform/tasks.h"
#include "platform/worker.h"
#include "solver/optimal_solver.h"
#include "solver/puzzle_solver.h"

class SolverLink;

class BoardSolverHost : public SolverHost {
 public:
  explicit BoardSolverHost(SolverLink& link) : link_(link) {}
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
  std::optional<std::pair<int32_t, int32_t>> ConfirmedMove() const override;

 private:
  SolverLink& link_;
};

// Owns the scene's solver; registers it as `puzzleSolver` of the gameplay controller.
class SolverLink : public platform::Component {
 public:
  SolverLink();
  ~SolverLink() override;

  PuzzuleSolver& solver() { return *solver_; }
  // The scene's board registry, gameplay controller and screens (before Awake).
  void Bind(const SceneContext& scene) { scene_ = scene; }
  const SceneContext& scene() const { return scene_; }

  void Awake() override;
  // Collects the least move count once its search is over (polled, so that the search never
  // holds up a wait for an idle game).
  void Update() override;
  void OnDestroy() override;

  // The budgeted search found no plan: before the stuck help is shown, the exact search
  // confirms on a worker thread that the board cannot be solved. A board it solves keeps the
  // game going (the next hint takes its moves); a board it proves stuck, or one it gives up on
  // within its bounds, gets the stuck help.
  void ConfirmStuck();
  // The exact search's next move for the board as it stands, when it is on a confirmed path.
  std::optional<std::pair<int32_t, int32_t>> ConfirmedMove() const;
  // An exact search is running for the board as it stood.
  bool Confirming() const { return confirming_.has_value(); }
  // The bounds of one exact search (and its time, in seconds); memory is held at the
  // allocation that would cross its bound.
  OptimalOptions confirmBounds{1'000'000, nullptr, 32u << 20, {}};
  double confirmSeconds = 3.0;

  // The level has started (its first plan is set): its least move count is searched on a
  // worker thread and, when found within the bounds, becomes `optimalMoves` of the solver.
  // Nothing is set when the search gives up; the search ends with the scene.
  void StartOptimum();
  bool SeekingOptimum() const { return optimumJob_.Running(); }
  OptimalOptions optimumBounds{2'000'000, nullptr, 32u << 20, {}};
  double optimumSeconds = 5.0;

 private:
  platform::Task AwaitConfirmation(BoardState board);

  SceneContext scene_;
  BoardSolverHost host_{*this};
  platform::BackgroundJob<OptimalResult> confirmJob_;
  platform::BackgroundJob<OptimalCount> optimumJob_;
  std::optional<BoardState> confirming_;
  // The positions along the exact search's last solution, each with its next move.
  std::vector<std::pair<BoardState, std::pair<int32_t, int32_t>>> confirmedPath_;
  std::unique_ptr<PuzzuleSolver> solver_;
};
