// The four booster handlers of the gameplay controller.
#include <string>

#include "board/container_manager.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "levels/game_screen.h"
#include "levels/power_up_manager.h"
#include "flow/screen_flow.h"
#include "platform/data_folder.h"
#include "platform/log.h"
#include "presentation/audio_manager.h"
#include "rewards/game_store_panel.h"
#include "services/analytic_events_sort.h"
#include "solver/puzzle_solver.h"

namespace {

// The start every handler shares: the click, both stuck-help alerts hidden, the booster.
Booster* BeginBoosterHandler(GameManager& gm, BoostersType type) {
  PlaySound(SoundName::GPBoosterBtnClick);
  if (GameScreen* screen = gm.scene().gameScreen) {
    screen->EnableAddTubeAlert(false);
    screen->EnableNoAddTubeAlert(false);
  }
  return gm.playerInfo.economy.GetBooster(type);
}

bool IsAvailable(const Booster* booster) { return booster != nullptr && (booster->Count() >= 1 || booster->isUnlimited); }

// One use through the capped setter, saved at once; an unlimited booster is never decremented.
void Consume(GameManager& gm, Booster& booster) {
  if (!booster.isUnlimited) booster.SetCount(booster.Count() - 1);
  gm.wallet.Save();
}

// Without stock: buys one with gems through the store (its price, its report, the HUD) when the
// gems cover the price. True when the booster can be used now.
bool BuyWhenAffordable(const SceneContext& scene, const Booster* booster, BoostersType type) {
  if (IsAvailable(booster)) return true;
  if (booster == nullptr || !GameStorePanel::AddBoosterFromGems(scene, type, 1, false)) return false;
  return IsAvailable(booster);
}

void StopAttentionAnimation(const GameManager& gm) {
  if (GameScreen* screen = gm.scene().gameScreen) panel_widgets::SetAttentionAnimation(screen->powerUpGameplayBtns, false);
}

void UpdateBoosterUI(const GameManager& gm, BoostersType type) {
  if (GameScreen* screen = gm.scene().gameScreen) screen->UpdateBoosterUI(type);
}

void UpdatePowerButtonsUI(const GameManager& gm) {
  if (GameScreen* screen = gm.scene().gameScreen) screen->UpdatePowerButtonsUI();
}

void ResetSolver(GameManager& gm) {
  if (gm.puzzleSolver != nullptr) gm.puzzleSolver->ResetSolver();
}

// Undo and hint change the board and the history under a running move, whose later balls
// would then be recorded against the wrong move: they wait until the move has ended.
bool MoveRunning(const GameManager& gm, const char* booster) {
  const ContainerManager* cm = gm.scene().cm;
  if (cm == nullptr || !cm->MoveRunning()) return false;
  platform::Log(std::string(booster) + " waits for the move in progress");
  return true;
}

// A tap beyond this many waiting ones is not taken (its click sounded; the log says so).
constexpr size_t kMaxWaitingTaps = 4;

LevelManager* Levels(GameManager& gm) { return gm.levelManager != nullptr ? gm.levelManager : gm.scene().lm; }

}  // namespace

void GameManager::RunBoostersWaitingForTheMove() {
  std::vector<void (GameManager::*)()> waiting;
  waiting.swap(waitingForTheMove_);
  for (auto handler : waiting) {
    if (isLevelCompleted || MoveRunning(*this, "A waiting booster")) return;
    (this->*handler)();
  }
}

void GameManager::UndoMove() {
  Booster* booster = BeginBoosterHandler(*this, BoostersType::undo);
  platform::FileAction action("booster");  // bought with gems and used: one commit
  if (MoveRunning(*this, "Undo")) {
    if (waitingForTheMove_.size() < kMaxWaitingTaps) waitingForTheMove_.push_back(&GameManager::UndoMove);
    return;
  }
  if (!BuyWhenAffordable(scene_, booster, BoostersType::undo)) {
    if (scene_.screens != nullptr) scene_.screens->OpenBuyPowerGameplayPanel(PowerupType::Undo);
    return;
  }
  if (powerUpManager != nullptr && powerUpManager->PerformUndo()) {
    StopAttentionAnimation(*this);
    Consume(*this, *booster);
    LogCustomEvent("powers_used_undo");
    UpdateBoosterUI(*this, BoostersType::undo);
    ResetSolver(*this);
  }
  UpdatePowerButtonsUI(*this);
}

void GameManager::Hint() {
  Booster* booster = BeginBoosterHandler(*this, BoostersType::hint);
  platform::FileAction action("booster");  // bought with gems and used: one commit
  if (MoveRunning(*this, "Hint")) {
    if (waitingForTheMove_.size() < kMaxWaitingTaps) waitingForTheMove_.push_back(&GameManager::Hint);
    return;
  }
  ContainerManager* board = scene_.cm;
  // The board has not changed since the last hint: the same hint again, paid once.
  if (board != nullptr && powerUpManager != nullptr && powerUpManager->HintPaidFor(board->state)) {
    if (board->selectedContainer != nullptr) board->selectedContainer->DeSelectCointainer();
    if (powerUpManager->PerformHint()) {
      platform::Log("Hint shown again: the board is as it was");
      UpdatePowerButtonsUI(*this);
      return;
    }
  }
  if (!BuyWhenAffordable(scene_, booster, BoostersType::hint)) {
    if (scene_.screens != nullptr) scene_.screens->OpenBuyPowerGameplayPanel(PowerupType::Hint);
    return;
  }
  if (ContainerManager* cm = scene_.cm; cm != nullptr && cm->selectedContainer != nullptr) {
    PlaySound(SoundName::tubeDeselect);
    cm->selectedContainer->DeSelectCointainer();
  }
  if (powerUpManager != nullptr && powerUpManager->PerformHint()) {
    Consume(*this, *booster);
    LogCustomEvent("powers_used_hint");
    StopAttentionAnimation(*this);
    UpdateBoosterUI(*this, BoostersType::hint);
  } else if (puzzleSolver != nullptr && puzzleSolver->host() != nullptr) {
    // Through the solver's host: the stuck help follows only once the exact search confirms it.
    puzzleSolver->host()->NoMovesLeftHelp();
  } else if (scene_.screens != nullptr) {
    scene_.screens->NoMovesLeftHelp();
  }
  UpdatePowerButtonsUI(*this);
}

void GameManager::AddTube() {
  Booster* booster = BeginBoosterHandler(*this, BoostersType::addTube);
  platform::FileAction action("booster");  // bought with gems and used: one commit
  // No layout exists past the limit: refused before anything is bought or used.
  const ContainerManager* cm = scene_.cm;
  const LevelManager* lm = Levels(*this);
  const int maxTubes = lm != nullptr ? lm->maxTubesCount : 18;
  std::string reason;
  if (cm != nullptr && cm->containerCount >= maxTubes) {
    reason =
        "the board already has " + std::to_string(cm->containerCount) + " tubes (the limit is " + std::to_string(maxTubes) + ")";
  } else if (powerUpManager == nullptr || !powerUpManager->CanAddContainer(&reason)) {
    if (reason.empty()) reason = "there is no booster manager";
  }
  if (!reason.empty()) {
    platform::Log("Extra tube refused: " + reason);
    if (watchAdButton != nullptr && cm != nullptr && cm->containerCount >= maxTubes) watchAdButton->interactable = false;
    UpdatePowerButtonsUI(*this);
    return;
  }
  if (!BuyWhenAffordable(scene_, booster, BoostersType::addTube)) {
    UpdatePowerButtonsUI(*this);
    return;
  }
  StopAttentionAnimation(*this);
  Consume(*this, *booster);
  LogCustomEvent("powers_used_addTube");
  UpdateBoosterUI(*this, BoostersType::addTube);
  powerUpManager->AddContainerOnWatchAdPowerUp();
  if (cm != nullptr && cm->containerCount == maxTubes && watchAdButton != nullptr) watchAdButton->interactable = false;
  ResetSolver(*this);
  UpdatePowerButtonsUI(*this);
}

void GameManager::SkipLevel() {
  Booster* booster = BeginBoosterHandler(*this, BoostersType::skipelevel);
  platform::FileAction action("booster");  // bought with gems and used: one commit
  if (!IsAvailable(booster)) {
    platform::Log("rewarded ad for powerup");
    return;
  }
  StopAttentionAnimation(*this);
  if (GameScreen* screen = scene_.gameScreen) panel_widgets::SetInteractable(screen->skipBtn, false);
  Consume(*this, *booster);
  LogCustomEvent("powers_used_skip");
  UpdateBoosterUI(*this, BoostersType::skipelevel);
  if (powerUpManager != nullptr) powerUpManager->SkipLevelPowerUp();
  // The level skipped to is stored with the booster spent.
  if (LevelManager* lm = Levels(*this)) {
    lm->StoreLevelReached();
    wallet.Save();
  }
  UpdatePowerButtonsUI(*this);
}
