#pragma once
// A one-line message that shows for a few seconds and hides itself.
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

class Toast : public platform::Component {
 public:
  platform::Text* message = nullptr;
  int showTime = 2;  // seconds the toast stays

  void SetMessage(std::string text);

  // Shown: back to its place, hidden again showTime seconds later (showing again restarts).
  void OnEnable() override;
};
