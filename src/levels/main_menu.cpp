/*
 * Switches the small visual parts of the main menu. The bottom bar clears the mark on its buttons
 * and then sets one, and it slides the page strip sideways; the other components react to being
 * shown or to the end of an animation.
 */
#include "levels/main_menu_bottom_panel.h"
#include "levels/main_menu_ui.h"
#include "platform/tween.h"

void UiBottomButtons::ActiveButtonSprite() {
  if (activeSprite != nullptr) activeSprite->SetActive(true);
  if (deActiveSprite != nullptr) deActiveSprite->SetActive(false);
}

void UiBottomButtons::DeActiveButtonSprite() {
  if (activeSprite != nullptr) activeSprite->SetActive(false);
  if (deActiveSprite != nullptr) deActiveSprite->SetActive(true);
}

void MainMenuBottomPanel::SetActiveButton(int index) {
  for (UiBottomButtons* b : uiBottomButtons) {
    if (b != nullptr) b->DeActiveButtonSprite();
  }
  // An index outside the list, or an empty slot, leaves no button marked, because the loop above
  // has already cleared them.
  if (index >= 0 && index < static_cast<int>(uiBottomButtons.size()) && uiBottomButtons[static_cast<size_t>(index)]) {
    uiBottomButtons[static_cast<size_t>(index)]->ActiveButtonSprite();
  }
}

void MainMenuBottomPanel::MovePanelTo(float panelPos) {
  if (menuPanelScroll == nullptr) return;
  // Ends a slide still under way, so that two tweens do not pull the strip to different places.
  platform::KillTweens(*menuPanelScroll);
  platform::DOLocalMoveX(menuPanelScroll->transform(), panelPos, 0.2f);
}

void MainMenuUI::OnEnable() {
  if (gemsBar != nullptr) gemsBar->interactable = true;
}

void FadeInCanvas::SetCanvasOff() {
  if (canvas != nullptr) canvas->SetActive(false);
}

void DisableOnAnimationEnd::Disableobject() { gameObject().SetActive(false); }
