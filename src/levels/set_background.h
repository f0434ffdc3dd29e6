#pragma once
// The background of the game screen: a picture that fills the camera's view.
#include <string>

#include "economy/economy.h"
#include "platform/scene.h"
#include "platform/sprite.h"

struct PlayerInfo;

class SetBackground : public platform::Component {
 public:
  platform::SpriteRenderer* activeSprite = nullptr;
  const PlayerInfo* profile = nullptr;  // whose active background it shows (set when built)

  // Shows "Backgrounds/" + the enumerator name.
  void SetUiBackground(BackgroundType bg);
  static std::string PicturePath(BackgroundType bg);

  // Shows the profile's active background.
  void Start() override;
  // Keeps the picture covering the view while the view size changes.
  void Update() override;
};
