#pragma once
// The drawn ball: a tinted body, an untinted pattern layer on top, and an optional trail.
#include <string>

#include "board/item.h"
#include "platform/sprite.h"

struct ColorManager;

class Ball : public Item {
 public:
  platform::SpriteRenderer* activeSprite = nullptr;  // tinted body ("SpriteTypes/<skin>/SHAPE")
  platform::SpriteRenderer* activeDetail = nullptr;  // pattern ("SpriteTypes/<skin>/DETAIL")
  platform::TrailRenderer* trail = nullptr;          // optional; its colour follows the ball's

  // Dresses the ball with the palette of the gameplay controller (a default palette without one).
  void SetItem(ColorCode newColor, ShapeType newShape) override;
  // Bobs the ball up and down; CloseForHint cancels every tween of the ball.
  void OpenForHint() override;
  void CloseForHint();

  // Picture paths of a skin.
  static std::string ShapePath(ShapeType skin);
  static std::string DetailPath(ShapeType skin);
};
