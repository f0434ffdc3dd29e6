#pragma once
// The screen that follows a solved level.
#include "platform/scene.h"
#include "platform/ui.h"

class LevelCompletePanel : public platform::Component {
 public:
  platform::Button* CollectBtn = nullptr;

  void ClaimBtnClick(int add);
  void LevelDone();
};
