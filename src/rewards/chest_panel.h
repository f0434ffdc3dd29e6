#pragma once
// The chest panel, opened with keys.
#include <string>

#include "platform/scene.h"

class ChestPanel : public platform::Component {
 public:
  std::string activekey = "UI/KeyActive";      // picture of a held key
  std::string deActivekey = "UI/KeyInactive";  // picture of a key not held

  void UpdateKeysUI();
};
