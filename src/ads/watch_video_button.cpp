#include "ads/watch_video_button.h"

#include "levels/game_manager.h"
#include "levels/notice_panels.h"
#include "platform/log.h"

void WatchVideoButton::Start() {
  videoButton = gameObject().GetComponent<platform::Button>();
  if (videoButton != nullptr && listener_ == 0) listener_ = videoButton->onClick.AddListener([this] { WatchRewardedVideo(); });
}

void WatchVideoButton::WatchRewardedVideo() {
  platform::Log("Rewarded video ads are not available yet (" + gameObject().name + ")");
  if (GameManager::GM != nullptr && GameManager::GM->scene().notices != nullptr) {
    GameManager::GM->scene().notices->ShowToast("No video available");
  }
}
