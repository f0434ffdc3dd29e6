#include "presentation/toast.h"

#include "platform/tween.h"

void Toast::SetMessage(std::string text) {
  if (message != nullptr) message->text = std::move(text);
}

void Toast::OnEnable() {
  platform::GameObject& self = gameObject();
  platform::KillTweens(self);
  transform().localPosition = {0, 0, 0};
  // A tween of the height to where it already is: it only holds the toast for showTime.
  platform::DOLocalMoveY(transform(), 0.0f, static_cast<float>(showTime)).SetEase(platform::Ease::OutCirc).OnComplete([&self] {
    self.SetActive(false);
  });
}
