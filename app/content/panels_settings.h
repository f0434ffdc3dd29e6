#pragma once
#include <string>

#include "platform/scene.h"

class UiManager;

namespace content {

struct SettingsPanelSettings {
  std::string storePageAddress = "https://play.google.com/store/apps/details";
  std::string appId = "com.tubesort.game";
};

// panels_settings.cpp: the settings panel (after the remove-ads panel, which it opens).
void BuildSettingsPanel(platform::Transform* panels, UiManager& ui, const SettingsPanelSettings& settings = {});

}  // namespace content
