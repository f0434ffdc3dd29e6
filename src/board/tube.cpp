#include "board/tube.h"

#include "board/board_listener.h"
#include "board/container_manager.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace {

BoardListener* Listener(const ContainerManager* cm) {
  if (cm == nullptr) return nullptr;
  if (cm->listener == nullptr) {
    static bool logged = false;
    if (!logged) platform::LogError("The board has no listener: moves are not recorded or reported");
    logged = true;
  }
  return cm->listener;
}

void Cue(const ContainerManager* cm, BoardCue cue) {
  if (BoardListener* l = Listener(cm)) l->PlayCue(cue);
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
  ContainerManager* cm = board;
  if (cm == nullptr || cm->moveRunning) return;
  BoardListener* flow = Listener(board);
  if (flow != nullptr && !flow->TapsAllowed()) return;
  Container* selected = cm->selectedContainer;
  if (selected == nullptr) {
    Cue(board, BoardCue::tubeSelect);
    SelectCointainer();
    return;
  }
  if (isSelected) {
    Cue(board, BoardCue::tubeDeselect);
    DeSelectCointainer();
    return;
  }
  // The state changes at once; the task carries the balls across.
  pour_ = ApplyPour(cm->state, selected->id, id);
  carrying_ = pour_.count;
  cm->moveRunning = true;
  inputLock->Acquire(LockReason::Move);
  moving_ = true;
  if (flow != nullptr) flow->MoveStarted(pour_);
  StartCoroutine(MoveItem(selected));
}

platform::Task Tube::MoveItem(Container* selectedContainer) {
  Container* s = selectedContainer;
  Tube* d = this;
  if (d->carrying_ > 0) {
    --d->carrying_;
    Item* ball = s->RemoveFromLast(true);
    co_await platform::WaitForSeconds{0.11};
    Cue(board, BoardCue::addBall);
    d->AddItem(ball);
    if (ball != nullptr) RecordMoveItem(s, d, ball);
  } else {
    Cue(board, BoardCue::tubeDeselect);
    s->DeSelectCointainer();
    co_await platform::NextFrame{};
  }

  if (d->IsContainerSorted()) {
    d->PlayConfetti();
    if (BoardListener* l = Listener(board)) l->TubeSorted();
    co_await platform::NextFrame{};
  }
  co_await platform::WaitForSeconds{0.05};

  if (d->carrying_ > 0) {
    StartCoroutine(d->MoveItem(s));
    co_return;
  }

  moving_ = false;
  if (inputLock != nullptr) inputLock->Release(LockReason::Move);
  if (board != nullptr) board->moveRunning = false;
  if (BoardListener* l = Listener(board)) l->MoveEnded(pour_);
}

void Tube::RecordMoveItem(Container* origin, Container* destination, Item* /*item*/) {
  BoardListener* l = Listener(board);
  std::vector<Move>* moves = l != nullptr ? l->History() : nullptr;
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
  Cue(board, BoardCue::LevelComplete);
}
