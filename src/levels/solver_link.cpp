#include "levels/solver_link.h"

#include "board/container_manager.h"
#include "levels/game_manager.h"
#include "levels/ui_manager.h"

namespace {

// The solver reads the board state: what the tubes show once their balls have landed.
const BoardTube* Tube(int index) {
  const ContainerManager* cm = ContainerManager::CM;
  if (cm == nullptr || !cm->state.HasTube(index)) return nullptr;
  return &cm->state.tubes[static_cast<size_t>(index)];
}

}  // namespace

int BoardSolverHost::ContainerCount() const {
  return ContainerManager::CM != nullptr ? ContainerManager::CM->state.TubeCount() : 0;
}
int32_t BoardSolverHost::ContainerId(int index) const { return index; }
int32_t BoardSolverHost::ContainerCapacity(int index) const {
  const BoardTube* t = Tube(index);
  return t != nullptr ? t->capacity : 0;
}
int BoardSolverHost::ContainerItemCount(int index) const {
  const BoardTube* t = Tube(index);
  return t != nullptr ? t->Count() : 0;
}
const ColorCode* BoardSolverHost::ContainerItemColor(int index, int slot) const {
  const BoardTube* t = Tube(index);
  if (t == nullptr || slot < 0 || slot >= t->Count()) return nullptr;
  return &t->balls[static_cast<size_t>(slot)];
}
int BoardSolverHost::LevelItemCount() const { return ContainerManager::CM != nullptr ? ContainerManager::CM->itemCount : 0; }
Container* BoardSolverHost::GetContainer(int32_t id) const {
  return ContainerManager::CM != nullptr ? ContainerManager::CM->GetContainer(id) : nullptr;
}
bool BoardSolverHost::IsTutorialOn() const { return GameManager::GM != nullptr && GameManager::GM->isTutorialOn; }
bool BoardSolverHost::IsLevelCompleted() const { return GameManager::GM != nullptr && GameManager::GM->isLevelCompleted; }
void BoardSolverHost::NoMovesLeftHelp() {
  if (UiManager::instance != nullptr) UiManager::instance->NoMovesLeftHelp();
}
void BoardSolverHost::OnBestMovesSet(int32_t /*bestMoves*/) {
  if (GameManager::GM != nullptr) GameManager::GM->UpdateMovesText();
}

SolverLink::SolverLink() : solver_(std::make_unique<PuzzuleSolver>(&host_)) {}
SolverLink::~SolverLink() = default;

void SolverLink::Awake() {
  if (GameManager::GM != nullptr && GameManager::GM->puzzleSolver == nullptr) GameManager::GM->puzzleSolver = solver_.get();
}

void SolverLink::OnDestroy() {
  if (GameManager::GM != nullptr && GameManager::GM->puzzleSolver == solver_.get()) GameManager::GM->puzzleSolver = nullptr;
}
