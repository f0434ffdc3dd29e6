#include "rewards/level_complete_panel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "ads/ads_manager_sort.h"
#include "board/move.h"
#include "economy/app_constant.h"
#include "economy/wallet.h"
#include "flow/screen_flow.h"
#include "platform/data_folder.h"
#include "platform/log.h"
#include "presentation/crediting.h"
#include "rewards/watch_video_button.h"
#include "services/in_app_review.h"
#include "presentation/audio_manager.h"
#include "services/remote_data_holder.h"
#include "solver/puzzle_solver.h"

namespace {

int MovesMade(const SceneContext& scene) { return scene.moves != nullptr ? static_cast<int>(scene.moves->size()) : 0; }

const PuzzuleSolver* Solver(const SceneContext& scene) { return scene.play != nullptr ? scene.play->puzzleSolver : nullptr; }

void SetShown(platform::Component* component, bool shown) {
  if (component != nullptr) component->gameObject().SetActive(shown);
}

}  // namespace

// A best of 10 solved in 11 moves gives 0.909 and is kept; beating a best of 12 with 10 moves
// gives 1.2 and becomes 1. For 0 / 0 the comparison is false, so NaN is returned and callers must
// handle it.
float LevelCompletePanel::StarRatio(float best, int moves) {
  const float ratio = best / static_cast<float>(moves);
  // A ratio that is no number (no best count and no move) stays as it is.
  if (ratio >= 0.985f) return 1.0f;
  return ratio;
}

// A best of 10 in 20 moves is 0.5 and pays the two-star amount. NaN fails both comparisons and
// gets the three-star amount.
float LevelCompletePanel::GemsForRatio(float ratio, const RemoteData& tuning) {
  if (ratio <= 0.33f) return static_cast<float>(tuning.level_up_gems_1_star);
  if (ratio <= 0.66f) return static_cast<float>(tuning.level_up_gems_2_stars);
  return static_cast<float>(tuning.level_up_gems);
}

// With 4 levels the step is 25; with 3 it is 33, the remainder being dropped. Zero is caught to
// avoid dividing by it.
int LevelCompletePanel::GiftboxStep(int giftboxFillAfterLevels) {
  return giftboxFillAfterLevels == 0 ? 0 : 100 / giftboxFillAfterLevels;
}

// The cap absorbs any overshoot: 99 + 33 = 132 becomes 100.
int LevelCompletePanel::NextRewardBoxProgress(int old, float step) {
  return static_cast<int>(std::min(static_cast<float>(old) + step, 100.0f));
}

std::string LevelCompletePanel::ShortestText(float value) {
  char buffer[32];
  // to_chars writes no terminating zero, so the string is built up to result.ptr. The shortest
  // form of a float fits well within 32 bytes.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The check for a positive optimum also keeps 0 moves against an optimum of 0 from counting as
// perfect.
bool LevelCompletePanel::IsPerfect(int optimalMoves, int moves) { return optimalMoves > 0 && moves == optimalMoves; }

float LevelCompletePanel::ComputeStarRatio() {
  const PuzzuleSolver* solver = Solver(scene_);
  const float best = solver != nullptr ? static_cast<float>(solver->bestMoves) : bestMoves;
  setStarsPercentage = StarRatio(best, MovesMade(scene_));
  return setStarsPercentage;
}

void LevelCompletePanel::OnEnable() {
  PlaySound(SoundName::LevelComplete);
  if (gemsBar != nullptr) gemsBar->interactable = false;
  const PuzzuleSolver* solver = Solver(scene_);
  bestMoves = solver != nullptr ? static_cast<float>(solver->bestMoves) : 0.0f;
  const int moves = MovesMade(scene_);
  if (movestext != nullptr) {
    movestext->text = "YOUR MOVES: " + std::to_string(moves);
    movestext->color = bestMoves >= static_cast<float>(moves) ? green : red;
  }
  if (bestMovesText != nullptr) bestMovesText->text = "BEST MOVES: " + ShortestText(bestMoves);
  perfect_ = solver != nullptr && IsPerfect(solver->optimalMoves, moves);
  if (perfectBadge != nullptr) perfectBadge->SetActive(perfect_);
  const int adGems = 2 * CurrentRemoteData()->level_up_gems;
  if (adVideoCoinText != nullptr) adVideoCoinText->text = std::to_string(adGems);
  if (adButton != nullptr) adButton->gemsCount = adGems;
  StartPulses();

  if (!shownOnce_) {
    shownOnce_ = true;
    const int level = prefs_table::currentLevel.Get();
    if (level % 5 == 0) RequestInAppReview(scene_.run.review);
    if (leveltext != nullptr) leveltext->text = "LEVEL " + std::to_string(level + 1) + " CLEARED";
  }
}

void LevelCompletePanel::StartPulses() {
  if (tapToContinueText != nullptr) {
    platform::KillTweens(tapToContinueText->gameObject());
    tapToContinueText->color.a = 1.0f;
    platform::DOFade(*tapToContinueText, 0.5f, 0.5f).SetLoops(-1, platform::LoopType::Yoyo).SetFrameRate(platform::kGentleSteps);
  }
  if (adButton != nullptr) {
    platform::Transform& t = adButton->transform();
    platform::KillTweens(t.gameObject());
    t.localScale = {1, 1, 1};
    platform::DOScale(t, 1.2f, 0.6f).SetLoops(-1, platform::LoopType::Yoyo).SetFrameRate(platform::kGentleSteps);
  }
  // The spiral behind the reward box turns 18.75 degrees a second, in gentle steps of 1.25
  // degrees (24 steps turn its twelve rays into each other's place).
  if (spiralRewardBox != nullptr) {
    platform::KillTweens(*spiralRewardBox);
    platform::DOLocalRotate(spiralRewardBox->transform(), 360, 360 / (1.25f * platform::kGentleSteps))
        .SetRelative()
        .SetEase(platform::Ease::Linear)
        .SetLoops(-1)
        .SetFrameRate(platform::kGentleSteps);
  }
}

void LevelCompletePanel::CheckStars() {
  const float ratio = ComputeStarRatio();
  if (starProgress != nullptr) {
    starProgress->SetFillAmount(0);
    // With no ratio the bar fills completely, in line with the top gem amount GemsForRatio gives
    // for NaN.
    platform::DOFillAmount(*starProgress, std::isnan(ratio) ? 1.0f : ratio, 1.0f);
  }
  gemsToGive = GemsForRatio(ratio, *CurrentRemoteData());
  if (collectGemsText != nullptr) collectGemsText->text = ShortestText(gemsToGive);
}

void LevelCompletePanel::CalculateStars() {
  CheckRewardScreen();
  const Currency* keys = scene_.wallet != nullptr ? scene_.wallet->GetCurrency(CurrencyType::keys) : nullptr;
  const Currency* spins = scene_.wallet != nullptr ? scene_.wallet->GetCurrency(CurrencyType::spins) : nullptr;
  SetShown(chestButton, keys != nullptr && keys->Count() > 2);
  SetShown(spinButton, spins != nullptr && spins->Count() > 2);
}

void LevelCompletePanel::CheckRewardScreen() {
  ComputeStarRatio();
  // Must be set before UpdateRewardBoxProgress, which adds this value to the stored progress.
  setGiftboxProgress = static_cast<float>(GiftboxStep(CurrentRemoteData()->giftbox_fill_after_levels));
  UpdateRewardBoxProgress();
  StoreStars();
}

void LevelCompletePanel::StoreStars() {
  if (scene_.screens == nullptr) return;
  const int level = scene_.screens->CurrentLevel();
  if (std::isnan(setStarsPercentage)) {
    platform::Log("No star value for level " + std::to_string(level + 1) + ": no best count and no move");
    return;
  }
  scene_.screens->StoreStars(setStarsPercentage, perfect_);
}

void LevelCompletePanel::UpdateRewardBoxProgress() {
  const int old = prefs_table::RewardBoxProgress.Get();
  const int progress = NextRewardBoxProgress(old, setGiftboxProgress);
  ShowRewardBox(old, progress, progress >= 100);
  prefs_table::RewardBoxProgress.Set(progress);
}

// Sets an absolute value instead of adding a step; GiftBoxPanel passes 0 after a payout. The
// stored value is read before it is overwritten, so the bar can run from old to new.
void LevelCompletePanel::UpdateRewardBoxProgress(int newBoxProgress) {
  const int progress = std::min(newBoxProgress, 100);
  ShowRewardBox(prefs_table::RewardBoxProgress.Get(), progress, !(newBoxProgress < 100));
  prefs_table::RewardBoxProgress.Set(progress);
}

void LevelCompletePanel::ShowRewardBox(int oldProgress, int newProgress, bool full) {
  if (rewardBoxProgressText != nullptr) rewardBoxProgressText->text = std::to_string(newProgress) + "%";
  // A full box is opened first (as CheckGiftClaimBtn says); its claim brings the collect button.
  SetShown(claimGiftBoxBtn, full);
  SetShown(CollectBtn, !full);
  if (claimProgressBox != nullptr) {
    if (auto* attention = claimProgressBox->GetComponent<platform::Animator>()) attention->SetEnabled(full);
  }
  if (rewardBoxProgress != nullptr) {
    rewardBoxProgress->SetFillAmount(static_cast<float>(oldProgress) / 100.0f);
    platform::DOFillAmount(*rewardBoxProgress, static_cast<float>(newProgress) / 100.0f, 1.0f);
  }
}

// Shows exactly one of the two buttons, judged by the stored progress, so the box must have been
// stepped before.
void LevelCompletePanel::CheckGiftClaimBtn() {
  const bool full = prefs_table::RewardBoxProgress.Get() >= 100;
  SetShown(claimGiftBoxBtn, full);
  SetShown(CollectBtn, !full);
}

void LevelCompletePanel::TriggerRewardAnim() {
  if (animator != nullptr) animator->SetTrigger(kRewardScreenTrigger);
  if (AdsManagerSort* ads = scene_.run.ads; ads != nullptr && CurrentRemoteData()->levelComplete) {
    ads->ShowInterstitial("level_complete");
  }
}

// The argument is a multiplier: 3 with 25 gems gives 75. Before CheckStars has run, gemsToGive is
// 0 and so is the result.
void LevelCompletePanel::AddCoin(int coin) { SetCoin = static_cast<int>(static_cast<float>(coin) * gemsToGive); }

void LevelCompletePanel::ClaimBtnClick(int /*add*/) { crediting::CreditGems(scene_, static_cast<int>(gemsToGive)); }

void LevelCompletePanel::LevelDone() {
  if (scene_.screens != nullptr) scene_.screens->LoadNextLevelAfter(0);
}

void LevelCompletePanel::CollectAndContinue() {
  // The level is left once: a second tap before the scene reloads credits nothing.
  if (levelLeft_) return;
  levelLeft_ = true;
  if (CollectBtn != nullptr) CollectBtn->interactable = false;
  {
    platform::FileAction action("level won");
    if (scene_.screens != nullptr) scene_.screens->StoreLevelReached();
    ClaimBtnClick(0);
  }
  LevelDone();
}

void LevelCompletePanel::WatchAdClaimBtnClick() {
  if (levelLeft_) return;
  levelLeft_ = true;
  {
    platform::FileAction action("level won");
    if (scene_.screens != nullptr) scene_.screens->StoreLevelReached();
    crediting::CreditGems(scene_, SetCoin);
  }
  if (scene_.screens != nullptr) scene_.screens->LoadNextLevelAfter(1.3f);
}

void LevelCompletePanel::GiftBoxClaimBtn() {
  if (prefs_table::RewardBoxProgress.Get() < 100) return;
  if (scene_.play != nullptr) scene_.play->anyRewardPanelOpen = true;
  if (scene_.screens != nullptr) scene_.screens->OpenGiftPanelBtn();
}

void LevelCompletePanel::RewardPanelClosed() { SetShown(CollectBtn, true); }

void LevelCompletePanel::ChestClaimBtn() {
  if (scene_.play != nullptr) scene_.play->anyRewardPanelOpen = true;
  if (scene_.screens != nullptr) scene_.screens->OpenChestPanel();
}

void LevelCompletePanel::SpinClaimBtn() {
  if (scene_.play != nullptr) scene_.play->anyRewardPanelOpen = true;
  if (scene_.screens != nullptr) scene_.screens->OpenSpinPanel();
}
