/*
 * Keeps the panel's visibility and the Pause lock in step: Open takes it, Close returns it.
 */
#include "levels/pause_panel.h"

#include "board/input_lock.h"

void PausePanel::Open() {
  gameObject().SetActive(true);
  scene_.inputLock->Acquire(LockReason::Pause);
}

void PausePanel::Close() {
  gameObject().SetActive(false);
  scene_.inputLock->Release(LockReason::Pause);
}
