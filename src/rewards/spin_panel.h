#pragma once
// The spin wheel: turns while shown; a spin spends one spin and brings the wheel to rest in 3 s,
// and the segment under the pointer at rest is the prize. After a spin a cooldown of
// spin_wheel_time hours runs; once it is over (seen while the panel is shown) one spin is added.
#include <optional>
#include <string>
#include <vector>

#include "economy/economy.h"
#include "platform/clock.h"
#include "platform/physics2d.h"
#include "platform/scene.h"
#include "rewards/scene_panel.h"
#include "platform/tween.h"
#include "platform/ui.h"

class ClaimRewardpanel;
class InputLock;
class SpinPanel;

// The prize of one wheel segment.
class SpinReward : public platform::Component {
 public:
  RewardData reward;
  platform::Text* label = nullptr;  // what the segment pays, as drawn on the wheel (optional)
};

// The pointer over the wheel: each segment entering its trigger area while the wheel comes to
// rest tilts it and ticks.
class SpinPointer : public platform::Component {
 public:
  SpinPanel* spinPanel = nullptr;
  platform::GameObject* pointerPivot = nullptr;  // tilted on each hit
  int hits = 0;                                  // segments that passed while coming to rest

  void OnTriggerEnter2D(platform::Component& other) override;
};

// A turning decoration of a reward panel.
class SpiralRotation : public platform::Component {
 public:
  platform::GameObject* panel = nullptr;   // the frame, scaled when closing
  platform::Animator* animator = nullptr;  // trigger "Rotation"
  InputLock* inputLock = nullptr;          // the scene's tap lock (set when built)

  void SetRotationTrue();
  void CloseBtn();
  void PanelClose();
};

class SpinPanel : public ScenePanel {
 public:
  static constexpr float kStopSeconds = 3.0f;
  static constexpr const char* kLastCollectedTime = "LastCollectedTime";

  platform::GameObject* wheel = nullptr;  // the layout in use
  std::vector<platform::GameObject*> spinWheels;
  platform::GameObject* NoSkinSpin = nullptr;
  platform::GameObject* noBackgrounSpin = nullptr;
  platform::GameObject* bothNullSpin = nullptr;

  // The segment that last passed the pointer.
  SpinReward* reward = nullptr;
  bool wheelSpinning = false;
  float availableTime = 24;  // hours
  std::optional<platform::DateTime> lastCollectedTime;
  platform::Ease stopEaseTypes = platform::Ease::OutQuint;

  platform::Button* spin = nullptr;
  platform::Button* close = nullptr;
  platform::GameObject* spinNowBtn = nullptr;
  platform::GameObject* watchAdBtn = nullptr;
  platform::Text* spinCountText = nullptr;
  platform::Text* spinTimerText = nullptr;
  platform::Text* smallGemsText = nullptr;
  platform::Text* largeGemsText = nullptr;
  platform::GameObject* panel = nullptr;
  platform::Animator* animator = nullptr;
  ClaimRewardpanel* claimRewardPanel = nullptr;

  void OnEnable() override;  // the panel is shown
  void Update() override;

  void SpinTextUpdate();
  void CheckSpinsForReward();
  void SpinWheel();
  // Where the idle turn has brought the wheel by now, in [0, 360).
  float IdleAngle() const;
  void LoadSpinWheel();
  // Refused (logged) without a held spin or while the wheel comes to rest.
  void StopWheelButtonClicked();
  void StopWheel();
  void GiveReward();
  void OpenRewardPanel();
  void EnableClick(bool check);
  void MakeSpinWheelAvailable();
  void CollectSpinWheel();
  // The remaining cooldown as "hh:mm:ss" (total hours), "" without a cooldown.
  std::string GetSpinTimeLeft();
  void GiveExtraSpinOn_WatchAdd();
  void CloseBtn();
  void PanelClose();

  // The segments of the layout in use, in order (segment 0 at angle 0, then clockwise).
  std::vector<SpinReward*> Segments() const;
  // The segment under the pointer now, from the wheel's angle.
  SpinReward* SegmentAtPointer() const;
  // The prize granted by the last spin (for the runner and tests).
  const std::optional<RewardData>& lastPrize() const { return lastPrize_; }
  // The wheel's angle and the segment under the pointer when the last spin came to rest.
  float restAngle() const { return restAngle_; }
  const std::string& restSegment() const { return restSegment_; }

 private:
  Currency* Spins() const;
  int SpinsHeld() const;
  // Reads "LastCollectedTime" into lastCollectedTime: absent clears it; unreadable is logged,
  // deleted and counts as the cooldown being over.
  void ReadLastCollectedTime();
  void ApplyGemLabels(SpinReward& segment) const;
  // Every gem segment of every layout pays and reads what the tuning says now.
  void LabelGemSegments() const;
  void UpdateCooldown();
  bool readOnce_ = false;
  bool cooldownOverByUnreadable_ = false;
  std::optional<std::string> readText_;  // the stored text last read
  std::optional<RewardData> lastPrize_;
  float restAngle_ = 0;
  std::string restSegment_;
  // The idle turn: the wheel's angle and the game time when it began.
  float idleFrom_ = 0;
  double idleSince_ = 0;
};
