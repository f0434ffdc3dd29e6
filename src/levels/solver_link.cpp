#include "levels/solver_link.h"

#include <type_traits>

#include "board/container_manager.h"
#include "levels/game_manager.h"
#include "flow/screen_flow.h"
#include "platform/log.h"
#include "solver/solver_board.h"

namespace {

// The solver reads the board state: what the tubes show once their balls have landed.
const BoardTube* Tube(const ContainerManager* cm, int index) {
  if (cm == nullptr || !cm->state.HasTube(index)) return nullptr;
  return &cm->state.tubes[static_cast<size_t>(index)];
}

}  // namespace

int BoardSolverHost::ContainerCount() const {
  const ContainerManager* cm = link_.scene().cm;
  return cm != nullptr ? cm->state.TubeCount() : 0;
}
int32_t BoardSolverHost::ContainerId(int index) const { return index; }
int32_t BoardSolverHost::ContainerCapacity(int index) const {
  const BoardTube* t = Tube(link_.scene().cm, index);
  return t != nullptr ? t->capacity : 0;
}
int BoardSolverHost::ContainerItemCount(int index) const {
  const BoardTube* t = Tube(link_.scene().cm, index);
  return t != nullptr ? t->Count() : 0;
}
const ColorCode* BoardSolverHost::ContainerItemColor(int index, int slot) const {
  const BoardTube* t = Tube(link_.scene().cm, index);
  if (t == nullptr || slot < 0 || slot >= t->Count()) return nullptr;
  return &t->balls[static_cast<size_t>(slot)];
}
int BoardSolverHost::LevelItemCount() const {
  const ContainerManager* cm = link_.scene().cm;
  return cm != nullptr ? cm->itemCount : 0;
}
Container* BoardSolverHost::GetContainer(int32_t id) const {
  const ContainerManager* cm = link_.scene().cm;
  return cm != nullptr ? cm->GetContainer(id) : nullptr;
}
bool BoardSolverHost::IsTutorialOn() const {
  const GameManager* gm = link_.scene().gm;
  return gm != nullptr && gm->isTutorialOn;
}
bool BoardSolverHost::IsLevelCompleted() const {
  const GameManager* gm = link_.scene().gm;
  return gm != nullptr && gm->isLevelCompleted;
}
void BoardSolverHost::NoMovesLeftHelp() { link_.ConfirmStuck(); }
std::optional<std::pair<int32_t, int32_t>> BoardSolverHost::ConfirmedMove() const { return link_.ConfirmedMove(); }
void BoardSolverHost::OnBestMovesSet(int32_t /*bestMoves*/) {
  if (GameManager* gm = link_.scene().gm) gm->UpdateMovesText();
  link_.StartOptimum();
}

// host_ is declared before solver_, so it exists when the solver takes its address and is
// destroyed after the solver.
SolverLink::SolverLink() : solver_(std::make_unique<PuzzuleSolver>(&host_)) {}
SolverLink::~SolverLink() = default;

void SolverLink::Awake() {
  if (GameManager* gm = scene_.gm; gm != nullptr && gm->puzzleSolver == nullptr) gm->puzzleSolver = solver_.get();
}

namespace {

void ShowStuckHelp(const SceneContext& scene) {
  if (scene.screens != nullptr) scene.screens->NoMovesLeftHelp();
}

// Runs `solve` on a worker within `bounds` and `seconds` of wall time, stopped early by the
// job's cancel flag.
template <class T>
void StartExact(platform::BackgroundJob<T>& job, SolverBoard board, OptimalOptions bounds, double seconds,
                T (*solve)(const SolverBoard&, const OptimalOptions&)) {
  bounds.stop = platform::StopAfter(seconds);
#if defined(TUBESORT_JOBS_IN_SLICES)
  // No threads: the same search in slices of the main loop (the whole result, then `solve`'s).
  auto search = std::make_shared<std::optional<OptimalSearch>>();
  job.StartResumable([board = std::move(board), bounds = std::move(bounds), search](
                         const std::atomic<bool>& cancel, const std::function<bool()>& pause) -> std::optional<T> {
    if (!*search) {
      OptimalOptions o = bounds;
      o.cancel = &cancel;
      search->emplace(board, std::move(o));
    }
    std::optional<OptimalResult> result = (*search)->Run(pause);
    if (!result) return std::nullopt;
    if constexpr (std::is_same_v<T, OptimalResult>) {
      return *result;
    } else {
      return OptimalCountOf(*result);
    }
  });
  (void)solve;
#else
  job.Start([board = std::move(board), bounds = std::move(bounds), solve](const std::atomic<bool>& cancel) {
    OptimalOptions o = bounds;
    o.cancel = &cancel;
    return solve(board, o);
  });
#endif
}

}  // namespace

std::optional<std::pair<int32_t, int32_t>> SolverLink::ConfirmedMove() const {
  const ContainerManager* cm = scene_.cm;
  if (cm == nullptr) return std::nullopt;
  for (const auto& [position, move] : confirmedPath_) {
    if (position == cm->state) return move;
  }
  return std::nullopt;
}

void SolverLink::ConfirmStuck() {
  const ContainerManager* cm = scene_.cm;
  if (cm == nullptr) {
    ShowStuckHelp(scene_);
    return;
  }
  if (ConfirmedMove()) {
    platform::Log("Stuck help withheld: the board is on the exact search's solution");
    return;
  }
  if (confirming_ && *confirming_ == cm->state) return;  // already being confirmed
  confirming_ = cm->state;
  StartExact(confirmJob_, solver_board::FromState(cm->state), confirmBounds, confirmSeconds, &SolveOptimal);
  StartCoroutine(AwaitConfirmation(cm->state));
}

platform::Task SolverLink::AwaitConfirmation(BoardState board) {
  co_await platform::WaitUntil{[this] { return confirmJob_.Ready(); }};
  if (!confirming_ || !(*confirming_ == board)) co_return;  // a newer board is being confirmed
  confirming_.reset();
  const std::optional<OptimalResult> result = confirmJob_.Take();
  if (!result) co_return;
  const ContainerManager* cm = scene_.cm;
  if (cm == nullptr || !(cm->state == board)) {
    platform::Log("Stuck check dropped: the board changed while it ran");
    co_return;
  }
  if (result->outcome == OptimalResult::Outcome::kSolved && !result->solution.empty()) {
    confirmedPath_.clear();
    BoardState position = board;
    for (const OptimalMove& m : result->solution) {
      confirmedPath_.emplace_back(position, std::make_pair(m.from, m.to));
      ApplyPour(position, m.from, m.to);
    }
    platform::Log("Stuck help withheld: the exact search solves the board in " + std::to_string(result->moves) + " moves");
    co_return;
  }
  platform::Log(result->outcome == OptimalResult::Outcome::kUnsolvable
                    ? std::string("Stuck confirmed: the board cannot be solved")
                    : "Stuck check gave up (" + result->error + "): stuck help shown");
  ShowStuckHelp(scene_);
}

void SolverLink::StartOptimum() {
  const ContainerManager* cm = scene_.cm;
  if (cm == nullptr || optimumJob_.Running()) return;
  solver_->optimalMoves = -1;
  StartExact(optimumJob_, solver_board::FromState(cm->state), optimumBounds, optimumSeconds, &OptimalMoveCount);
}

void SolverLink::Update() {
  if (!optimumJob_.Ready()) return;
  const std::optional<OptimalCount> count = optimumJob_.Take();
  if (!count) return;
  if (count->kind == OptimalCount::Kind::kKnown) {
    solver_->optimalMoves = count->moves;
    platform::Log("Optimal moves " + std::to_string(count->moves));
  } else {
    platform::Log(count->kind == OptimalCount::Kind::kUnsolvable ? "Optimal moves: the level cannot be solved"
                                                                 : "Optimal moves unknown: the search gave up");
  }
}

void SolverLink::OnDestroy() {
  optimumJob_.Cancel();
  confirmJob_.Cancel();
  if (GameManager* gm = scene_.gm; gm != nullptr && gm->puzzleSolver == solver_.get()) gm->puzzleSolver = nullptr;
}
