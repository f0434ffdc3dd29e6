#include "ads/watch_video_button.h"

#include "levels/ui_manager.h"
#include "platform/log.h"

void WatchVideoButton::Start() {
  videoButton = gameObject().GetComponent<platform::Button>();
  if (videoButton != nullptr && listener_ == 0) listener_ = videoButton->onClick.AddListener([this] { WatchRewardedVideo(); });
}

void WatchVideoButton::WatchRewardedVideo() {
  platform::Log("Rewarded video ads are not available yet (" + gameObject().name + ")");
  if (UiManager::instance != nullptr) UiManager::instance->ShowToast("No video available");
}
