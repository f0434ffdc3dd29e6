#pragma once
// The gift box: fills by a share with every completed level and pays out once full, through
// the reward claim panel (a random locked skin while one is left, else a gem prize). Every
// element is optional: a step that touches a missing one is skipped.
#include <cstdint>
#include <vector>

#include "economy/economy.h"
#include "platform/scene.h"
#include "rewards/scene_panel.h"
#include "platform/tween.h"
#include "platform/ui.h"

class ClaimRewardpanel;
class WatchVideoButton;

class GiftBoxPanel : public ScenePanel {
 public:
  static constexpr const char* kReadyText = "Tap Claim to get Reward";
  static constexpr float kClaimDelay = 2.0f;  // the opening animation before the prize

  // Entry 0: the prize while a skin is locked (a skin prize); entry 1: the gem prize otherwise.
  std::vector<RewardData> chestRewards;
  ClaimRewardpanel* claimRewardPanel = nullptr;
  platform::Image* progressBar = nullptr;  // fill image
  platform::Text* progressBartext = nullptr;
  platform::Button* claimBtn = nullptr;
  WatchVideoButton* watchAdBtn = nullptr;
  platform::Button* closeBtn = nullptr;
  platform::GameObject* panel = nullptr;   // the frame, scaled when opening and closing
  platform::GameObject* spiral = nullptr;  // turned continuously
  platform::Animator* animator = nullptr;  // triggers "Claim" and "Pop"

  void OnEnable() override;
  void Update() override;

  void UpdateProgress();
  void ScaleUp();
  void ScaleDown();
  void RewardVideoGiftBox();
  void CliamBtnClick();
  void OpenRewardBoxReward();
  void CloseBtn();
  void ChestPanelOn();
  void PanelClose();

  // The gem prize: levelUpGems x fillAfterLevels / 2 in 64-bit integer arithmetic, clamped to
  // 0 .. maxCount.
  static int32_t GemPrize(int32_t levelUpGems, int32_t fillAfterLevels, int32_t maxCount);
  // The prize of a claim: entry 0 while a skin is locked, else entry 1 with its gem count set.
  // nullptr, with a log line, when the list has no such entry.
  static const RewardData* ChoosePrize(std::vector<RewardData>& rewards, bool skinLocked, int32_t levelUpGems,
                                       int32_t fillAfterLevels);

 private:
  void ShowFull();
  void SetClaimInteractable(bool interactable);
  bool claiming_ = false;
  platform::Tween pulse_;
};
