#pragma once
// The screen that follows a solved level: rates the player's moves against the solver's best
// count (the star ratio), turns the ratio into gems, steps the reward box, stores the level's
// star value and offers the ways on. Its authored animation and buttons call the operations;
// the panel never moves on by itself.
#include <string>

#include "flow/scene_panel.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"

class WatchVideoButton;
struct RemoteData;

class LevelCompletePanel : public ScenePanel {
 public:
  // The panel's animation trigger that switches to the reward screen.
  static constexpr const char* kRewardScreenTrigger = "RewardScreen";

  float bestMoves = 0;                               // the solver's best count, copied when shown
  float setStarsPercentage = 0;                      // the star ratio
  float gemsToGive = 0;                              // gems of the plain claim
  int SetCoin = 0;                                   // gems of the multiplied claim
  float setGiftboxProgress = 0;                      // reward-box percentage added per level
  platform::Color green{0.30f, 0.78f, 0.40f, 1.0f};  // moves text within the best count
  platform::Color red{0.92f, 0.30f, 0.32f, 1.0f};    // moves text above it

  platform::Image* starProgress = nullptr;
  platform::Image* rewardBoxProgress = nullptr;
  platform::Text* rewardBoxProgressText = nullptr;
  platform::Text* leveltext = nullptr;
  platform::Text* collectGemsText = nullptr;
  platform::Text* movestext = nullptr;
  platform::Text* bestMovesText = nullptr;
  WatchVideoButton* adButton = nullptr;
  platform::Text* adVideoCoinText = nullptr;
  platform::Button* claimGiftBoxBtn = nullptr;
  platform::Button* CollectBtn = nullptr;
  platform::Button* chestButton = nullptr;
  platform::Button* spinButton = nullptr;
  platform::GameObject* spiralRewardBox = nullptr;
  platform::GameObject* claimProgressBox = nullptr;  // its attention Animator runs when the box is full
  platform::Button* gemsBar = nullptr;
  platform::Text* tapToContinueText = nullptr;
  platform::Animator* animator = nullptr;  // the panel's authored animation
  // The "PERFECT" badge, shown when the player's moves equal the level's least possible count.
  platform::GameObject* perfectBadge = nullptr;

  // Shown: sound, texts, the watch-ad amount, the pulses and the spiral's turn (18.75 degrees
  // a second); on the first show of the scene also the review request (every fifth level) and
  // the level text.
  void OnEnable() override;

  void CheckStars();
  void CalculateStars();
  void CheckRewardScreen();
  void UpdateRewardBoxProgress();
  void UpdateRewardBoxProgress(int newBoxProgress);
  void CheckGiftClaimBtn();
  void TriggerRewardAnim();
  void AddCoin(int coin);
  void ClaimBtnClick(int add);
  void LevelDone();
  void WatchAdClaimBtnClick();
  void GiftBoxClaimBtn();
  void ChestClaimBtn();
  void SpinClaimBtn();
  // A reward panel opened from the card has closed: the collect button is offered again.
  void RewardPanelClosed();

  // The collect button: credits the plain claim and loads the next level, once.
  void CollectAndContinue();

  // The rules, without a scene.
  // best / moves in 32-bit floating point; 0.985 or more (and infinity) gives exactly 1.
  static float StarRatio(float best, int moves);
  // The gems of a star ratio: <= 0.33 one star, <= 0.66 two stars, else three.
  static float GemsForRatio(float ratio, const RemoteData& tuning);
  // 100 / giftbox_fill_after_levels in integer division, 0 for 0.
  static int GiftboxStep(int giftboxFillAfterLevels);
  // The reward box after one more level: min(old + step, 100), truncated.
  static int NextRewardBoxProgress(int old, float step);
  // The player's moves equal the least possible count (-1: unknown, never perfect).
  static bool IsPerfect(int optimalMoves, int moves);
  // A float in its shortest text form ("12", "0.5").
  static std::string ShortestText(float value);

 private:
  float ComputeStarRatio();
  void StartPulses();
  void ShowRewardBox(int oldProgress, int newProgress, bool full);
  void StoreStars();

  bool shownOnce_ = false;
  bool perfect_ = false;
  bool levelLeft_ = false;
};
