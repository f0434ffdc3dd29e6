/*
 * Shows the agreement, offer and toast notices on request. The agreement answer and the offer
 * counter live in the preferences.
 */
#include "levels/notice_panels.h"

#include <string>

#include "board/input_lock.h"
#include "economy/app_constant.h"
#include "platform/log.h"
#include "platform/random.h"
#include "presentation/toast.h"

void NoticePanels::OpenEULA(bool open) { panel_widgets::Show(eulaPanel, open); }

void NoticePanels::AceptEULA(bool accept) {
  // The stored value is inverted: accepting writes 0 and declining writes 1. The panel closes
  // either way.
  prefs_table::npa.Set(accept ? 0 : 1);
  panel_widgets::Show(eulaPanel, false);
}

void NoticePanels::ShowInAppPopUpPanel() {
  if (prefs_table::InAppPanelPopUp.Get() != 4) return;
  if (popUpInAppPanels.empty()) {
    platform::LogWarning("No offer panel to show; the pop-up counter starts again");
    prefs_table::InAppPanelPopUp.Set(0);
    return;
  }
  scene_.inputLock->Acquire(LockReason::OfferPopUp);
  const int pick = platform::RandomRange(0, static_cast<int>(popUpInAppPanels.size()));
  panel_widgets::Show(popUpInAppPanels[static_cast<size_t>(pick)], true);
  prefs_table::InAppPanelPopUp.Set(0);
}

void NoticePanels::ShowToast(std::string_view message) {
  if (toast == nullptr) return;
  // Hiding first makes the last step a real change from hidden to shown, even while an earlier
  // toast is still up.
  toast->gameObject().SetActive(false);
  toast->SetMessage(std::string(message));
  toast->gameObject().SetActive(true);
}
