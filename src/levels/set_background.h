#pragma once
// The background of the game screen: a picture that fills the camera's view.
#include <string>

#include "economy/economy.h"
#include "platform/scene.h"
#include "platform/sprite.h"

class SetBackground : public platform::Component {
 public:
  platform::SpriteRenderer* activeSprite = nullptr;

  // Shows "Backgrounds/" + the enumerator name.
  void SetUiBackground(BackgroundType bg);
  static std::string PicturePath(BackgroundType bg);

  // Shows the profile's active background.
  void Start() override;
  // Keeps the picture covering the view while the view size changes.
  void Update() override;
};
