#pragma once
// The main menu's bottom bar: one button per page, one of them marked active.
#include <vector>

#include "platform/scene.h"

class UiBottomButtons : public platform::Component {
 public:
  platform::GameObject* activeSprite = nullptr;
  platform::GameObject* deActiveSprite = nullptr;

  void ActiveButtonSprite();
  void DeActiveButtonSprite();
};

class MainMenuBottomPanel : public platform::Component {
 public:
  std::vector<UiBottomButtons*> uiBottomButtons;
  platform::GameObject* menuPanelScroll = nullptr;

  void SetActiveButton(int index);
  void MovePanelTo(float panelPos);
};
