#include "board/tube.h"

#include "board/container_manager.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "presentation/audio_manager.h"
#include "solver/power_up_manager.h"
#include "solver/puzzule_solver.h"

namespace {

std::vector<Move>* History() {
  GameManager* gm = GameManager::GM;
  return gm != nullptr && gm->powerUpManager != nullptr ? &gm->powerUpManager->moves : nullptr;
}

}  // namespace

void Tube::OnMouseDown() {
  if (!platform::GetMouseButtonDown(0)) return;
  HandleTap();
}

void Tube::HandleTap() {
  if (inputLock == nullptr) {
    platform::LogError("Tube " + std::to_string(id) + " has no input lock: the board registry did not hand it over");
    return;
  }
  if (!inputLock->TapsAllowed()) return;
  ContainerManager* cm = ContainerManager::CM;
  Container* selected = cm != nullptr ? cm->selectedContainer : nullptr;
  if (selected == nullptr) {
    PlaySound(SoundName::tubeSelect);
    SelectCointainer();
    return;
  }
  if (isSelected) {
    PlaySound(SoundName::tubeDeselect);
    DeSelectCointainer();
    return;
  }
  if (std::vector<Move>* moves = History()) moves->push_back(Move{});
  inputLock->Acquire(LockReason::Move);
  moving_ = true;
  StartCoroutine(MoveItem(selected));
}

platform::Task Tube::MoveItem(Container* selectedContainer) {
  Container* s = selectedContainer;
  Tube* d = this;
  if (d->CanReceiveFrom(*s)) {
    Item* ball = s->RemoveFromLast(true);
    co_await platform::WaitForSeconds{0.11};
    PlaySound(SoundName::addBall);
    d->AddItem(ball);
    if (ball != nullptr) RecordMoveItem(s, d, ball);
  } else {
    PlaySound(SoundName::tubeDeselect);
    s->DeSelectCointainer();
    co_await platform::NextFrame{};
  }

  if (d->IsContainerSorted()) {
    d->PlayConfetti();
    if (LevelManager::LM != nullptr && ContainerManager::CM != nullptr) {
      LevelManager::LM->CheckSortedContainers(ContainerManager::CM->itemCount);
    }
    co_await platform::NextFrame{};
  }
  co_await platform::WaitForSeconds{0.05};

  if (!s->IsEmpty() && !d->IsFull() && d->CanReceiveFrom(*s)) {
    StartCoroutine(d->MoveItem(s));
    co_return;
  }

  if (std::vector<Move>* moves = History(); moves != nullptr && !moves->empty() && moves->back().moveItems.empty()) {
    moves->pop_back();
  }
  // Selection is allowed again before the solver hears of the move, so that a stuck-help alert
  // it shows keeps the tubes locked.
  moving_ = false;
  if (inputLock != nullptr) inputLock->Release(LockReason::Move);
  if (GameManager::GM != nullptr && GameManager::GM->puzzleSolver != nullptr) {
    GameManager::GM->puzzleSolver->CheckPlayingMoveFromSolver(s->id, d->id);
  }
}

void Tube::RecordMoveItem(Container* origin, Container* destination, Item* /*item*/) {
  std::vector<Move>* moves = History();
  if (moves == nullptr || moves->empty()) return;
  moves->back().moveItems.push_back(::MoveItem{origin, destination});
}

bool Tube::IsContainerSorted() {
  const bool sorted = Container::IsContainerSorted();
  if (sortedTick != nullptr) {
    if (sorted) {
      sortedTick->SetActive(true);
      platform::KillTweens(*sortedTick);
      platform::DOLocalMove(sortedTick->transform(), {0, 1.9f, 0}, 0.3f).SetEase(platform::Ease::InBack);
    } else {
      platform::KillTweens(*sortedTick);
      sortedTick->SetActive(false);
      sortedTick->transform().localPosition = {0, 2.1f, 0};
    }
  }
  return sorted;
}

void Tube::PlayConfetti() {
  if (!completeConfetti) return;
  platform::GameObject* confetti = platform::Instantiate(completeConfetti, &transform());
  if (confetti != nullptr) confetti->transform().localPosition = {0, 1.72f, 1};
  PlaySound(SoundName::LevelComplete);
}
