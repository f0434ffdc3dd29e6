#pragma once
// The data of one store tile: the skin or background it stands for and its parts.
#include "board/color_code.h"
#include "economy/economy.h"
#include "platform/scene.h"
#include "platform/ui.h"

class StoreTile : public platform::Component {
 public:
  platform::GameObject* picture = nullptr;  // the tile's own picture, hidden while locked
  platform::Image* lockOverlay = nullptr;   // overlay 0: the lock picture
  platform::GameObject* cover = nullptr;    // overlay 1: the cover that turns during a reveal
};

class StoreBallSelection : public StoreTile {
 public:
  ShapeType ballType = ShapeType::CIRCLE;
};

class StoreBackgroundSelection : public StoreTile {
 public:
  BackgroundType bgType = BackgroundType::BG1;
};
