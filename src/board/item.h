#pragma once
// One ball: its colour (the only property the rules look at), its skin and the height it takes
// in a tube.
#include "board/color_code.h"
#include "platform/scene.h"

class ContainerManager;

class Item : public platform::Component {
 public:
  ColorCode color = ColorCode::NONE;
  ShapeType shape = ShapeType::CIRCLE;
  float size = 0.7125f;  // height of one ball in a tube (scene units)
  // The board registry that made the ball (its palette and symbols setting); set when spawned.
  const ContainerManager* board = nullptr;

  virtual void SetItem(ColorCode newColor, ShapeType newShape) = 0;
  virtual void OpenForHint() {}
  virtual void closeCloseForHint() {}
};
