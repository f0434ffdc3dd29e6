#include "levels/set_background.h"

#include "economy/player_info.h"
#include "platform/device.h"

std::string SetBackground::PicturePath(BackgroundType bg) { return "Backgrounds/" + std::string(BackgroundTypeName(bg)); }

void SetBackground::SetUiBackground(BackgroundType bg) {
  if (activeSprite != nullptr) activeSprite->sprite = PicturePath(bg);
}

void SetBackground::Start() {
  BackgroundType type = BackgroundType::BG1;
  if (profile != nullptr) {
    if (auto bg = profile->GetActiveBackGround()) type = bg->type;
  }
  SetUiBackground(type);
}

void SetBackground::Update() {
  if (activeSprite == nullptr) return;
  const platform::Camera* cam = platform::Camera::main();
  if (cam == nullptr) return;
  const platform::Vec2 screen = platform::ScreenSize();
  const float halfHeight = cam->orthographicSize;
  const float halfWidth = cam->HalfWidth(screen);
  // orthographicSize is half the view's height, so both halves are doubled: 5 gives a picture 10
  // units high.
  activeSprite->size = {2 * halfWidth, 2 * halfHeight};
}
