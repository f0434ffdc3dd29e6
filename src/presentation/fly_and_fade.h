#pragma once
// A short-lived HUD effect (the flying rewards, the floating "+N" text): each time it is shown
// it starts over from `from`, moves to `to`, fades out over the last `fadeTime` seconds and
// hides itself when it arrives.
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/tween_math.h"
#include "platform/ui.h"

class FlyAndFade : public platform::Component {
 public:
  platform::Vec3 from;  // local positions
  platform::Vec3 to;
  float duration = 0.8f;
  float fadeTime = 0.3f;  // the end of the flight, alpha 1 to 0 (at most `duration`)
  platform::Ease ease = platform::Ease::OutQuad;
  platform::CanvasGroup* group = nullptr;  // faded; on the effect's object (no fade without one)

  void OnEnable() override;
};
