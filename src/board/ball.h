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
  platform::SpriteRenderer* activeSymbol = nullptr;  // the colour's mark ("Symbols/<colour>"), shown with symbols on
  platform::TrailRenderer* trail = nullptr;          // optional; its colour follows the ball's

  // Dresses the ball with the palette of its board registry (a default palette without one)
  // and, while the board shows symbols, with its colour's mark.
  void SetItem(ColorCode newColor, ShapeType newShape) override;
  // Bobs the ball up and down; CloseForHint cancels every tween of the ball.
  void OpenForHint() override;
  void CloseForHint();

  // Picture paths of a skin.
  static std::string ShapePath(ShapeType skin);
  static std::string DetailPath(ShapeType skin);
  static std::string SymbolPath(ColorCode colour);
};
