#pragma once
#include <string>

#include "platform/scene.h"

class SettingPanel;
class UiManager;

namespace content {

struct SettingsPanelSettings {
  std::string storePageAddress = "https://play.google.com/store/apps/details";
  std::string appId = "com.tubesort.game";
};

// panels_settings.cpp: the settings panel; its REMOVE ADS opens `removeAdPanel`.
SettingPanel* BuildSettingsPanel(platform::Transform* panels, UiManager& ui, platform::GameObject* removeAdPanel,
                                 const SettingsPanelSettings& settings = {});

}  // namespace content
