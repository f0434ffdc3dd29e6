#include "board/ball.h"

#include "board/color_manager.h"
#include "board/container_manager.h"
#include "platform/tween.h"

namespace {

const ColorManager& Palette(const ContainerManager* board) {
  static const ColorManager fallback;
  return board != nullptr && board->palette != nullptr ? *board->palette : fallback;
}

}  // namespace

std::string Ball::ShapePath(ShapeType skin) { return "SpriteTypes/" + std::string(ShapeTypeName(skin)) + "/SHAPE"; }
std::string Ball::DetailPath(ShapeType skin) { return "SpriteTypes/" + std::string(ShapeTypeName(skin)) + "/DETAIL"; }
std::string Ball::SymbolPath(ColorCode colour) { return "Symbols/" + std::string(ColorCodeName(colour)); }

void Ball::SetItem(ColorCode newColor, ShapeType newShape) {
  const platform::Color tint = Palette(board).GetColor(newColor);
  if (activeSprite != nullptr) {
    activeSprite->color = tint;
    activeSprite->sprite = ShapePath(newShape);
  }
  if (activeDetail != nullptr) activeDetail->sprite = DetailPath(newShape);
  if (activeSymbol != nullptr) {
    const bool show = board != nullptr && board->showSymbols && IsBallColor(newColor);
    activeSymbol->sprite = show ? SymbolPath(newColor) : std::string();
  }
  color = newColor;
  shape = newShape;
  if (trail != nullptr) trail->color = tint;
}

void Ball::OpenForHint() {
  platform::Transform& t = transform();
  platform::DOLocalMoveY(t, 0.4f, 0.5f).SetLoops(999).OnComplete([&t] {
    platform::DOLocalMoveY(t, -0.4f, 0.2f).SetEase(platform::Ease::OutElastic);
  });
}

void Ball::CloseForHint() { platform::KillTweens(gameObject()); }
