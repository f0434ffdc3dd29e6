#pragma once
// The rewarded-video buttons: what a reward is for (RewardType), the button that asks for the
// video and shows its availability (RewardButton), and the list of a screen set's buttons that
// the ad manager enables while a video is loaded (RvListManager).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

class WatchVideoButton;

// The purposes of a rewarded video; the names are also sent to analytics (spelled so).
enum class RewardType : int32_t {
  spin_wheel = 0,
  chest_keys = 1,
  gift_box = 2,
  gmes_shop = 3,
  gmes_gameplay = 4,
  undo = 5,
  hint = 6,
  skip = 7,
  add_tube = 8,
};
inline constexpr int kRewardTypeCount = 9;
std::string_view RewardTypeName(RewardType type);
std::optional<RewardType> RewardTypeFromName(std::string_view name);

class RewardButton : public platform::Component {
 public:
  RewardType myRewardType = RewardType::gmes_gameplay;
  platform::Button* myButton = nullptr;  // interactable while a video is loaded
  bool rvLoaded = false;
  WatchVideoButton* button = nullptr;  // grants the reward

  void Start() override;
  void OnDestroy() override;

  // Makes this the ad manager's current rewarded button and asks for the video.
  void WatchRewardedVideo();
  void EnableMe();
  void DisableMe();
  // Grants the reward of myRewardType through `button`, reports it and saves the profile.
  void Rewarded();

 private:
  int listener_ = 0;
};

class RvListManager : public platform::Component {
 public:
  std::vector<RewardButton*> myRewardedList;
  void Start() override;
};
