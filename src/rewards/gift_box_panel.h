#pragma once
// The gift box panel.
#include "platform/scene.h"

class GiftBoxPanel : public platform::Component {
 public:
  platform::GameObject* panel = nullptr;  // the frame, scaled when opening and closing
};
