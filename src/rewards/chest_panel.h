#pragma once
// The chest panel, opened with keys.
// NOTE: only the key pictures the HUD borrows for now; the chests, their rewards and the panel's
// own key display (UpdateKeysUI, which does nothing yet) are still to be built.
#include <string>

#include "platform/scene.h"

class ChestPanel : public platform::Component {
 public:
  std::string activekey = "UI/KeyActive";      // picture of a held key
  std::string deActivekey = "UI/KeyInactive";  // picture of a key not held

  void UpdateKeysUI();
};
