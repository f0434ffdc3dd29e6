#pragma once
// The spin wheel panel.
#include <string>

#include "platform/scene.h"

class SpinPanel : public platform::Component {
 public:
  // The remaining cooldown as text, without prefix.
  std::string GetSpinTimeLeft();
};
