#include "rewards/gift_box_panel.h"

#include <algorithm>
#include <string>

#include "economy/app_constant.h"
#include "flow/screen_flow.h"
#include "platform/log.h"
#include "presentation/audio_manager.h"
#include "presentation/crediting.h"
#include "rewards/claim_rewardpanel.h"
#include "rewards/level_complete_panel.h"
#include "rewards/watch_video_button.h"
#include "services/remote_data_holder.h"

namespace {

void Show(platform::Component* component, bool shown) {
  if (component != nullptr) component->gameObject().SetActive(shown);
}

}  // namespace

// The division drops the fraction: 25 gems over 5 levels give 125 / 2 = 62. A negative maxCount
// counts as 0, because std::clamp needs its upper bound not below the lower one.
int32_t GiftBoxPanel::GemPrize(int32_t levelUpGems, int32_t fillAfterLevels, int32_t maxCount) {
  const int64_t prize = static_cast<int64_t>(levelUpGems) * fillAfterLevels / 2;
  return static_cast<int32_t>(std::clamp<int64_t>(prize, 0, std::max<int32_t>(maxCount, 0)));
}

// The result points into the caller's list, so it holds only while that list is not resized.
const RewardData* GiftBoxPanel::ChoosePrize(std::vector<RewardData>& rewards, bool skinLocked, int32_t levelUpGems,
                                            int32_t fillAfterLevels) {
  const size_t entry = skinLocked ? 0 : 1;
  if (rewards.size() <= entry) {
    platform::Log("Gift box has no prize entry " + std::to_string(entry) + " (" + std::to_string(rewards.size()) +
                  " set): the box stays full");
    return nullptr;
  }
  RewardData& prize = rewards[entry];
  if (!skinLocked) {
    if (prize.currency == nullptr) {
      platform::Log("Gift box gem prize has no currency record: the box stays full");
      return nullptr;
    }
    // The amount is written into the currency record the entry points to and is worked out anew on
    // each gem claim, so current tuning values apply.
    prize.currency->SetCount(GemPrize(levelUpGems, fillAfterLevels, prize.currency->maxCount));
  }
  return &prize;
}

void GiftBoxPanel::OnEnable() {
  // A frame left small by the last close comes back at full size.
  if (panel != nullptr && platform::TweenCount(*panel) == 0) panel->transform().localScale = {1, 1, 1};
  // The box may have filled since it was last shown (a level won in this scene): every show
  // reads the stored progress. A claim still opening keeps its state.
  if (!claiming_) UpdateProgress();
}

void GiftBoxPanel::Update() {
  if (spiral != nullptr) spiral->transform().localEulerZ += platform::Time().deltaTime * 20.0f;
}

void GiftBoxPanel::ShowFull() {
  if (progressBartext != nullptr) progressBartext->text = kReadyText;
  Show(claimBtn, true);
  Show(watchAdBtn, false);
  if (progressBar != nullptr) progressBar->SetFillAmount(1);
  ScaleUp();
}

void GiftBoxPanel::UpdateProgress() {
  const int progress = prefs_table::RewardBoxProgress.Get();
  if (progress >= 100) {
    ShowFull();
    return;
  }
  Show(claimBtn, false);
  Show(watchAdBtn, true);
  if (progressBar != nullptr) progressBar->SetFillAmount(static_cast<float>(progress) / 100.0f);
  if (progressBartext != nullptr) progressBartext->text = std::to_string(progress) + "%";
  if (claimBtn != nullptr) {
    // Stops the endless pulse that ScaleUp started. The scale is then reset, since a killed tween
    // can leave the button anywhere between 1 and 1.2.
    platform::KillTweens(claimBtn->gameObject());
    claimBtn->transform().localScale = {1, 1, 1};
  }
}

// The pulse of the claim button: up to 1.2 and back, 0.6 s each way, until cancelled.
void GiftBoxPanel::ScaleUp() {
  if (claimBtn == nullptr) return;
  platform::KillTweens(claimBtn->gameObject());
  claimBtn->transform().localScale = {1, 1, 1};
  platform::DOScale(claimBtn->transform(), 1.2f, 0.6f)
      .SetLoops(-1, platform::LoopType::Yoyo)
      .SetFrameRate(platform::kGentleSteps);
}

void GiftBoxPanel::ScaleDown() {
  if (claimBtn == nullptr) return;
  platform::KillTweens(claimBtn->gameObject());
  platform::DOScale(claimBtn->transform(), 1.0f, 0.6f);
}

void GiftBoxPanel::RewardVideoGiftBox() { ShowFull(); }

// Close and claim are switched together, so the panel cannot be closed by its button while the
// opening plays.
void GiftBoxPanel::SetClaimInteractable(bool interactable) {
  if (closeBtn != nullptr) closeBtn->interactable = interactable;
  if (claimBtn != nullptr) claimBtn->interactable = interactable;
}

// claiming_ stays set from the tap until OpenRewardBoxReward runs, so further taps in those two
// seconds do not queue a second payout.
void GiftBoxPanel::CliamBtnClick() {
  if (claiming_) return;
  claiming_ = true;
  if (animator != nullptr) animator->SetTrigger("Claim");
  SetClaimInteractable(false);
  Invoke([this] { OpenRewardBoxReward(); }, kClaimDelay);
}

void GiftBoxPanel::OpenRewardBoxReward() {
  claiming_ = false;
  // The box may have been emptied while the opening played (a second claim, another screen).
  if (prefs_table::RewardBoxProgress.Get() < 100) {
    platform::Log("Gift box is not full any more: no prize");
    SetClaimInteractable(true);
    UpdateProgress();
    return;
  }
  const PlayerInfo* player = Profile();
  const bool skinLocked = player != nullptr && !player->GetLockedSkins(true).empty();
  const auto tuning = CurrentRemoteData();
  const RewardData* prize = ChoosePrize(chestRewards, skinLocked, tuning->level_up_gems, tuning->giftbox_fill_after_levels);
  if (prize == nullptr || claimRewardPanel == nullptr) {
    if (claimRewardPanel == nullptr) platform::Log("Gift box has no claim panel: the box stays full");
    SetClaimInteractable(true);
    UpdateProgress();
    return;
  }
  claimRewardPanel->SetReward(*prize);
  claimRewardPanel->gameObject().SetActive(false);
  claimRewardPanel->gameObject().SetActive(true);

  prefs_table::RewardBoxProgress.Set(0);
  SaveProgress();
  Show(watchAdBtn, true);
  Show(claimBtn, false);
  if (ScreenFlow* screens = scene().screens) screens->UpdateProgressBarRewardBox();
  UpdateProgress();
  SetClaimInteractable(true);

  PlayState* play = scene().play;
  if (play != nullptr && play->anyRewardPanelOpen) {
    play->anyRewardPanelOpen = false;
    CloseBtn();
    if (LevelCompletePanel* levelComplete = scene().levelComplete) levelComplete->UpdateRewardBoxProgress(0);
  }
}

void GiftBoxPanel::CloseBtn() {
  PlaySound(SoundName::PanelClose);
  const auto hide = [this] {
    PanelClose();
    if (scene().play != nullptr) scene().play->anyRewardPanelOpen = false;
    // Closed over the level-complete card: the card offers its way on, box claimed or not.
    if (LevelCompletePanel* card = scene().levelComplete; card != nullptr && card->gameObject().activeInHierarchy()) {
      card->RewardPanelClosed();
    }
  };
  if (panel == nullptr) {
    hide();
    return;
  }
  platform::DOScale(panel->transform(), 0.1f, 0.25f).OnComplete(hide);
}

void GiftBoxPanel::ChestPanelOn() {
  if (animator != nullptr) animator->SetTrigger("Pop");
}

void GiftBoxPanel::PanelClose() { gameObject().SetActive(false); }
