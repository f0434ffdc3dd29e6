/*
 * Builds one tween sequence per showing, with the fade laid over the end of the move.
 */
#include "presentation/fly_and_fade.h"

#include <algorithm>

#include "platform/tween.h"

void FlyAndFade::OnEnable() {
  platform::GameObject& self = gameObject();
  // A flight left from an earlier showing would go on moving the object and hide it too early.
  platform::KillTweens(self);
  transform().localPosition = from;
  if (group != nullptr) group->alpha = 1;
  const float fade = std::clamp(fadeTime, 0.0f, duration);
  platform::Sequence flight = platform::DOSequence(&self);
  flight.Append(platform::DOLocalMove(transform(), to, duration).SetEase(ease));
  // With duration 0.8 and fade 0.3 the fade starts at 0.5 and ends with the move.
  if (group != nullptr && fade > 0) flight.Insert(duration - fade, platform::DOFade(*group, 0, fade));
  flight.OnComplete([&self] { self.SetActive(false); });
}
