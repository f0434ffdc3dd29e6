#pragma once
// The settings panel of the main menu.
// NOTE: a frame with a close button for now; the sound, music and vibration switches are still
// to be built here.
#include "levels/scene_panel.h"

class SettingsPanel : public ScenePanel {
 public:
  bool Shown() const { return gameObject().activeSelf(); }
};
