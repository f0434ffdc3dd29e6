#pragma once
// A watch-a-video-for-a-reward button: the amounts it grants and what runs after a gem reward.
// NOTE: only the configuration side for now (amounts, caption, the refresh hook). Until the
// rewarded video is wired to the ad manager a tap only logs that videos are not available.
#include <functional>

#include "platform/scene.h"
#include "platform/ui.h"

class WatchVideoButton : public platform::Component {
 public:
  int gemsCount = 0;      // gems granted by a gem reward (set by the owning panel)
  int spinsCount = 0;     // spins granted by a spin reward
  int chestKeyCount = 0;  // keys granted by a chest-key reward
  platform::Button* videoButton = nullptr;  // its own button, found when it starts
  std::function<void()> extraInvokeOnRewardAd;  // run after a gem reward has been granted

  void Start() override;
  // The tap: asks for the rewarded video.
  void WatchRewardedVideo();

 private:
  int listener_ = 0;
};
