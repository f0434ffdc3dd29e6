#include "levels/solver_link.h"

#include "board/container_manager.h"
#include "levels/game_manager.h"
#include "levels/ui_manager.h"

namespace {

const Container* Tube(int index) {
  const ContainerManager* cm = ContainerManager::CM;
  if (cm == nullptr || index < 0 || index >= static_cast<int>(cm->containers.size())) return nullptr;
  return cm->containers[static_cast<size_t>(index)];
}

}  // namespace

int BoardSolverHost::ContainerCount() const {
  return ContainerManager::CM != nullptr ? static_cast<int>(ContainerManager::CM->containers.size()) : 0;
}
int32_t BoardSolverHost::ContainerId(int index) const {
  const Container* c = Tube(index);
  return c != nullptr ? c->id : index;
}
int32_t BoardSolverHost::ContainerCapacity(int index) const {
  const Container* c = Tube(index);
  return c != nullptr ? c->capacity : 0;
}
int BoardSolverHost::ContainerItemCount(int index) const {
  const Container* c = Tube(index);
  return c != nullptr ? static_cast<int>(c->items.size()) : 0;
}
const ColorCode* BoardSolverHost::ContainerItemColor(int index, int slot) const {
  const Container* c = Tube(index);
  if (c == nullptr || slot < 0 || slot >= static_cast<int>(c->items.size())) return nullptr;
  const Item* item = c->items[static_cast<size_t>(slot)];
  return item != nullptr ? &item->color : nullptr;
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
