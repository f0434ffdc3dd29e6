#include "content/art_paths.h"

namespace content::paths {

std::string SkinShape(ShapeType type) { return "SpriteTypes/" + std::string(ShapeTypeName(type)) + "/SHAPE"; }
std::string SkinDetail(ShapeType type) { return "SpriteTypes/" + std::string(ShapeTypeName(type)) + "/DETAIL"; }
std::string BallThumbnail(ShapeType type) { return "BallsThumbnails/" + std::string(ShapeTypeName(type)); }
std::string Symbol(ColorCode colour) { return "Symbols/" + std::string(ColorCodeName(colour)); }
std::string Background(int backgroundType) { return "Backgrounds/BG" + std::to_string(backgroundType + 1); }
std::string BackgroundThumbnail(int backgroundType) { return "BackGroundThumbnails/BG" + std::to_string(backgroundType + 1); }

std::vector<std::string> AllPicturePaths() {
  std::vector<std::string> out;
  for (int v = 0; v < kShapeTypeCount; ++v) {
    const auto type = static_cast<ShapeType>(v);
    out.push_back(SkinShape(type));
    out.push_back(SkinDetail(type));
    out.push_back(BallThumbnail(type));
  }
  for (int c = 0; c < kColorCount; ++c) out.push_back(Symbol(static_cast<ColorCode>(c)));
  for (int i = 0; i < 18; ++i) {
    out.push_back(Background(i));
    out.push_back(BackgroundThumbnail(i));
  }
  for (std::string_view s : kSprites) out.emplace_back(s);
  return out;
}

}  // namespace content::paths
