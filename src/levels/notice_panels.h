#pragma once
// The notices over both screens: the user agreement, the remove-ads panel, the offer pop-ups and
// the toast.
#include <string_view>
#include <vector>

#include "flow/scene_panel.h"

class Toast;

class NoticePanels : public ScenePanel {
 public:
  platform::GameObject* eulaPanel = nullptr;
  platform::GameObject* removeAdPanel = nullptr;
  std::vector<platform::GameObject*> popUpInAppPanels;
  Toast* toast = nullptr;

  void OpenEULA(bool open);
  void AceptEULA(bool accept);
  // On every fourth count of InAppPanelPopUp one offer, chosen at random, holds the tubes.
  void ShowInAppPopUpPanel();
  void ShowToast(std::string_view message);
};
