#pragma once
// The rewarded-video buttons: what a reward is for (RewardType), the button that asks for the
// video and shows its availability (RewardButton), and the list of a screen set's buttons that
// the ad manager enables while a video is loaded (RvListManager).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ads/rewarded_slot.h"
#include "flow/scene_context.h"
#include "platform/scene.h"
#include "platform/ui.h"

class WatchVideoButton;

class RewardButton : public platform::Component {
 public:
  RewardType myRewardType = RewardType::gmes_gameplay;
  platform::Button* myButton = nullptr;  // interactable while a video is loaded
  bool rvLoaded = false;
  WatchVideoButton* button = nullptr;  // grants the reward
  // Its scene: the ad manager and the analytics of the run, the wallet saved after a reward
  // (handed over when the scene is built).
  SceneContext scene;

  void Start() override;
  void OnDestroy() override;

  // Makes this the ad manager's current rewarded button and asks for the video.
  void WatchRewardedVideo();
  void EnableMe();
  void DisableMe();
  // Grants the reward of myRewardType through `button`, reports it and saves the profile.
  void Rewarded();
  // The goods a video shown now pays.
  RewardGoods Goods() const;
  // This button as the ad manager holds it.
  RewardedSlot* slot() { return &slot_; }

  RewardButton();

 private:
  int listener_ = 0;
  RewardedSlot slot_;
};

class RvListManager : public platform::Component {
 public:
  std::vector<RewardButton*> myRewardedList;
  AdsManagerSort* ads = nullptr;  // the run's ad manager (handed over when the scene is built)
  void Start() override;
  // The scene's buttons leave the ad manager with the scene: a button on a panel that was never
  // shown is not told it goes.
  void OnDestroy() override;
};
