#pragma once
// The pause panel of the game screen: holds the tubes while shown.
#include "flow/scene_panel.h"

class PausePanel : public ScenePanel {
 public:
  bool Shown() const { return gameObject().activeSelf(); }
  void Open();
  void Close();
};
