#pragma once
// The splash scene's panels and the consent panel's template.
#include <string>

#include "platform/scene.h"

class RemoteConfigSort;

namespace content {

struct SplashSettings {
  float splashDisplayTime = 1.0f;
  float remoteConfigTimeout = 5.0f;  // real seconds the splash waits for the remote configuration
  std::string privacyLink = "https://tubesort.example.com/privacy";
};

// The game's splash settings (set by RegisterGameContent).
SplashSettings& CurrentSplashSettings();

// Registers "GDPR/GDPRCanvas".
void RegisterSplashContent(const SplashSettings& settings);
// The splash manager, its agreement panel "eula" and the services start, under `canvas`.
void BuildSplashPanels(platform::Transform* canvas, const SplashSettings& settings, const RemoteConfigSort* tuning);

}  // namespace content
