#include "board/tube.h"

#include "board/container_manager.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/tween.h"

BoardListener* Tube::Listener() const {
  if (board == nullptr) return nullptr;
  if (board->listener == nullptr) {
    static bool logged = false;
    if (!logged) platform::LogError("The board has no listener: moves are not recorded or reported");
    logged = true;
  }
  return board->listener;
}

void Tube::Cue(BoardCue cue) const {
  if (BoardListener* l = Listener()) l->PlayCue(cue);
}

void Tube::OnMouseDown() {
  if (!platform::GetMouseButtonDown(0)) return;
  HandleTap();
}

void Tube::HandleTap() {
  if (inputLock == nullptr || board == nullptr) {
    platform::LogError("Tube " + std::to_string(id) + " has no " + (board == nullptr ? "board" : "input lock") +
                       ": the board registry did not hand it over");
    return;
  }
  // The one gate: the lock knows every reason the tubes are held, a running move included.
  if (!inputLock->TapsAllowed()) return;
  Container* selected = board->selectedContainer;
  if (selected == nullptr) {
    Cue(BoardCue::tubeSelect);
    SelectCointainer();
    return;
  }
  if (isSelected) {
    Cue(BoardCue::tubeDeselect);
    DeSelectCointainer();
    return;
  }
  // The state changes at once; the task carries the balls across.
  pour_ = ApplyPour(board->state, selected->id, id);
  carrying_ = pour_.count;
  inputLock->Acquire(LockReason::Move);
  if (BoardListener* flow = Listener()) flow->MoveStarted(pour_);
  StartCoroutine(MoveItem(selected));
}

platform::Task Tube::MoveItem(Container* selectedContainer) {
  Container* s = selectedContainer;
  if (carrying_ > 0) {
    --carrying_;
    Item* ball = s->RemoveFromLast(true);
    co_await platform::WaitForSeconds{0.11};
    Cue(BoardCue::addBall);
    AddItem(ball);
    if (ball != nullptr) RecordMoveItem(s, this, ball);
  } else {
    Cue(BoardCue::tubeDeselect);
    s->DeSelectCointainer();
    co_await platform::NextFrame{};
  }

  // With its last ball in, the tube shows the state's answer; before, it was not full.
  if (carrying_ == 0) {
    const bool sorted = board != nullptr && board->IsSortedInState(id);
    ShowSorted(sorted);
    if (sorted) {
      PlayConfetti();
      if (BoardListener* l = Listener()) l->TubeSorted();
      co_await platform::NextFrame{};
    }
  }
  co_await platform::WaitForSeconds{0.05};

  if (carrying_ > 0) {
    StartCoroutine(MoveItem(s));
    co_return;
  }

  if (inputLock != nullptr) inputLock->Release(LockReason::Move);
  if (BoardListener* l = Listener()) l->MoveEnded(pour_);
}

void Tube::RecordMoveItem(Container* origin, Container* destination, Item* /*item*/) {
  BoardListener* l = Listener();
  std::vector<Move>* moves = l != nullptr ? l->History() : nullptr;
  if (moves == nullptr || moves->empty()) return;
  // The leading :: is needed because MoveItem alone names the method inside this class.
  moves->back().moveItems.push_back(::MoveItem{origin, destination});
}

void Tube::ShowSorted(bool sorted) {
  Container::ShowSorted(sorted);
  if (sortedTick == nullptr) return;
  platform::KillTweens(*sortedTick);
  if (sorted) {
    sortedTick->SetActive(true);
    platform::DOLocalMove(sortedTick->transform(), {0, 1.9f, 0}, 0.3f).SetEase(platform::Ease::InBack);
  } else {
    sortedTick->SetActive(false);
    sortedTick->transform().localPosition = {0, 2.1f, 0};
  }
}

void Tube::PlayConfetti() {
  if (!completeConfetti) return;
  platform::GameObject* confetti = platform::Instantiate(completeConfetti, &transform());
  if (confetti != nullptr) confetti->transform().localPosition = {0, 1.72f, 1};
  Cue(BoardCue::LevelComplete);
}
