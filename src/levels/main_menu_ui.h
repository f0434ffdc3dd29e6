#pragma once
// Small components of the main menu and the screen animations.
#include "platform/scene.h"
#include "platform/ui.h"

class MainMenuUI : public platform::Component {
 public:
  platform::Button* gemsBar = nullptr;
  // Whenever shown, the gems bar becomes interactive.
  void OnEnable() override;
};

// Called at the end of a fade-in animation: hides `canvas`.
class FadeInCanvas : public platform::Component {
 public:
  platform::GameObject* canvas = nullptr;
  void SetCanvasOff();
};

// Called at the end of a screen animation: hides its own object.
class DisableOnAnimationEnd : public platform::Component {
 public:
  void Disableobject();
};
