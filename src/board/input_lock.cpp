/*
 * Keeps one flag per reason and works out both tap gates by scanning them. Awake publishes the
 * instance as the current lock, and OnDestroy saves its covered state for the scene that follows.
 * The flags do not count, so one Release undoes several Acquire calls for the same reason.
 */
#include "board/input_lock.h"

namespace {

// Relies on the enum order: MainMenu and the reasons after it cover the board, so Pause does and
// Move does not.
bool Covers(LockReason r) { return r >= LockReason::MainMenu; }

}  // namespace

std::string_view LockReasonName(LockReason reason) {
  switch (reason) {
    case LockReason::Move: return "move";
    case LockReason::BoosterPrompt: return "booster prompt";
    case LockReason::AddTubeAlert: return "add-tube alert";
    case LockReason::NoAddTubeAlert: return "no-add-tube alert";
    case LockReason::MainMenu: return "main menu";
    case LockReason::Pause: return "pause";
    case LockReason::BoosterShop: return "booster shop";
    case LockReason::OfferPopUp: return "offer pop-up";
    case LockReason::Tutorial: return "tutorial";
    case LockReason::kCount: break;
  }
  return "?";
}

void InputLock::Awake() { current_ = this; }

void InputLock::OnDestroy() {
  // A lock that has been replaced must not clear the newer one's pointer or the saved state.
  if (current_ != this) return;
  coveredAtLastScene_ = Covered();
  current_ = nullptr;
}

void InputLock::ResetRun() {
  current_ = nullptr;
  coveredAtLastScene_ = true;
}

void InputLock::Acquire(LockReason reason) { held_[Index(reason)] = true; }
void InputLock::Release(LockReason reason) { held_[Index(reason)] = false; }

void InputLock::ReleaseCover() {
  for (size_t i = 0; i < held_.size(); ++i) {
    if (Covers(static_cast<LockReason>(i))) held_[i] = false;
  }
}

bool InputLock::Covered() const {
  for (size_t i = 0; i < held_.size(); ++i) {
    if (held_[i] && Covers(static_cast<LockReason>(i))) return true;
  }
  return false;
}

bool InputLock::SelectionEnabled() const {
  for (size_t i = 0; i < held_.size(); ++i) {
    if (held_[i] && !Covers(static_cast<LockReason>(i))) return false;
  }
  return true;
}
