#pragma once
// What a player sees of an ad that the service does not draw itself: a full-screen card
// ("Advertisement", a countdown, a close button) and a banner strip along the bottom. Both live
// for the whole run, over every scene.
#include <functional>
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

class AdCardPanel : public platform::Component {
 public:
  static inline AdCardPanel* instance = nullptr;

  platform::GameObject* card = nullptr;  // the full-screen card
  platform::Text* title = nullptr;
  platform::Text* countdownText = nullptr;
  platform::Image* countdownFill = nullptr;  // a bar that fills as the ad runs (optional)
  platform::Button* closeBtn = nullptr;
  platform::GameObject* banner = nullptr;  // the bottom strip
  platform::Image* bannerBackground = nullptr;

  void Awake() override;
  void OnDestroy() override;
  // Counts down in real time: a shown ad does not follow the game's time scale.
  void Update() override;

  void ShowCard(bool rewarded, double seconds, std::function<void()> closeTapped);
  void HideCard();
  void SetBanner(bool shown, platform::Color background, float height);
  void CloseTapped();

  // The countdown's caption for `secondsLeft` ("Reward in 3", "Ad ends in 2", "Thanks for watching").
  static std::string CountdownCaption(bool rewarded, double secondsLeft);

 private:
  void ShowProgress();
  bool rewarded_ = false;
  double left_ = 0;
  double total_ = 0;
  std::function<void()> closeTapped_;
};
