#pragma once
// The spin wheel panel.
// NOTE: only the cooldown text of the HUD for now, and it is empty: the wheel, its prizes and the
// cooldown clock are still to be built.
#include <string>

#include "platform/scene.h"

class SpinPanel : public platform::Component {
 public:
  // The remaining cooldown as text, without prefix (empty until the cooldown exists).
  std::string GetSpinTimeLeft();
};
