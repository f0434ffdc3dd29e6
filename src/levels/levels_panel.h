#pragma once
// The level selection: a list of level groups, then a grid of the levels of one group.
#include "platform/scene.h"
#include "platform/ui.h"

class LevelsPanel : public platform::Component {
 public:
  platform::Image* bg = nullptr;
  platform::GameObject* levelSelectorScroll = nullptr;
  platform::ScrollRect* selectorScroller = nullptr;

  void SetSelectorButtons();
  void OpenLevelsButtonDisplay(int minLevel, int maxLevel);
  void CloseLevelsButtonDisplay();
};
