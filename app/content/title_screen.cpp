// The title screen behind the start-up panels: the game's own art, a sorted board under sun rays,
// the name, and a loading bar that fills while the game gets ready.
#include "content/title_screen.h"

#include <string>

#include "content/art_palette.h"
#include "content/art_paths.h"
#include "content/scene_art.h"
#include "content/ui_kit.h"
#include "platform/tween.h"

namespace content {

using platform::Color;
using platform::Vec2;
using namespace ui_kit;

namespace {

// A ball as the board draws it: the tinted body with the skin's pattern over it.
void MakeBall(platform::Transform* parent, const std::string& name, Vec2 at, float ballSize, ColorCode colour) {
  const float size = ballSize * paths::kSkinSize / 110.0f;  // the shape spans about 110 px of its picture
  const Color tint = GamePalette()[static_cast<size_t>(colour)];
  MakeIcon(parent, name, at, {size, size}, paths::SkinShape(ShapeType::CIRCLE), tint);
  MakeIcon(parent, name + "Detail", at, {size, size}, paths::SkinDetail(ShapeType::CIRCLE));
}

}  // namespace

void MakeSortedTubes(platform::Transform* parent, const std::string& name, Vec2 centre, float scale,
                     const std::vector<ColorCode>& colours) {
  const float ball = 96 * scale;
  const Vec2 tubeSize{paths::kTubeWidth * scale, paths::kTubeHeight * scale};
  const float innerBottom = centre.y - tubeSize.y * 0.5f + (paths::kTubeHeight - paths::kTubeInnerBottom) * scale;
  const float gap = 220 * scale / 1.05f;
  const int n = static_cast<int>(colours.size());
  for (int t = 0; t < n; ++t) {
    const float x = centre.x + gap * (static_cast<float>(t) - static_cast<float>(n - 1) * 0.5f);
    const std::string tube = name + "Tube" + std::to_string(t);
    MakeIcon(parent, tube, {x, centre.y}, tubeSize, scene_art::kTubeGlass);
    const bool last = t == n - 1;
    for (int b = 0; b < (last ? 3 : 4); ++b) {
      MakeBall(parent, tube + "Ball" + std::to_string(b), {x, innerBottom + ball * (0.5f + static_cast<float>(b))}, ball,
               colours[static_cast<size_t>(t)]);
    }
    MakeIcon(parent, tube + "Front", {x, centre.y}, tubeSize, scene_art::kTubeFront);
    if (!last) continue;
    // The last tube's top ball lifted, bobbing above it.
    platform::Transform* lifted =
        &MakeIcon(parent, name + "LiftedBall", {x, centre.y + tubeSize.y * 0.5f + 95 * scale}, {1, 1}, "")->transform();
    MakeBall(lifted, "Ball", {0, 0}, ball, colours[static_cast<size_t>(t)]);
    platform::DOLocalMoveY(*lifted, lifted->localPosition.y + 24 * scale, 0.7f)
        .SetEase(platform::Ease::InOutSine)
        .SetLoops(-1, platform::LoopType::Yoyo)
        .SetFrameRate(platform::kGentleSteps);
  }
}

void BuildTitleScreen(platform::Transform* canvas) {
  MakeIcon(canvas, "Background", {0, 0}, {1080, 1920}, paths::Background(0));
  MakeIcon(canvas, "Glow", {0, 160}, {1100, 1100}, std::string(paths::kGlow), Color(1.0f, 0.82f, 0.45f, 0.28f));
  platform::Image* rays = MakeIcon(canvas, "Rays", {0, 160}, {1500, 1500}, std::string(paths::kSunRays), Color(1, 1, 1, 0.10f));
  // The rays drift while the loading bar fills and come to rest with it: turning, 1,500 px of
  // them recompose nearly the whole screen at every step, so a player reading the agreement over
  // them would pay half a core for it.
  platform::DORotate(rays->transform(), -12, 2.5f).SetEase(platform::Ease::OutQuad).SetFrameRate(platform::kGentleSteps);

  MakeSortedTubes(canvas, "Title", {0, 40}, 1.05f, {ColorCode::YELLOW, ColorCode::PURPLE, ColorCode::GREEN, ColorCode::C15});

  MakeText(canvas, "TitleShadow", {6, 664}, {1000, 200}, "TUBE SORT", 150, Color(0.04f, 0.02f, 0.12f, 0.55f), true);
  MakeText(canvas, "Title", {0, 672}, {1000, 200}, "TUBE SORT", 150, colors::kText, true);
  MakeText(canvas, "Subtitle", {0, 560}, {1000, 70}, "one colour per tube", 48, colors::kTextMuted);

  MakeText(canvas, "Loading", {0, -470}, {1000, 80}, "Loading...", 44, colors::kTextMuted);
  MakeImage(canvas, "LoadingBack", {0, -560}, {640, 48}, colors::kWhite, scene_art::kProgressBack);
  platform::Image* fill = MakeImage(canvas, "LoadingFill", {0, -560}, {628, 38}, colors::kWhite, scene_art::kProgressFill);
  fill->type = platform::ImageType::Filled;
  fill->fillMethod = platform::FillMethod::Horizontal;
  fill->SetFillAmount(0.05f);
  platform::DOFloat(
      &fill->gameObject(), [fill] { return fill->fillAmount; }, [fill](float v) { fill->SetFillAmount(v); }, 1.0f, 2.5f)
      .SetEase(platform::Ease::OutQuad);
}

}  // namespace content
