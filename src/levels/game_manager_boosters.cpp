// The four booster handlers of the gameplay controller.
#include <string>

#include "board/container_manager.h"
#include "board/tube.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "levels/ui_manager.h"
#include "platform/log.h"
#include "presentation/audio_manager.h"
#include "rewards/game_store_panel.h"
#include "services/analytic_events_sort.h"
#include "solver/buy_powerup_gameplay_panel.h"
#include "solver/power_up_manager.h"
#include "solver/puzzle_solver.h"

namespace {

// The start every handler shares: the click, both stuck-help alerts hidden, the booster.
Booster* BeginBoosterHandler(GameManager& gm, BoostersType type) {
  PlaySound(SoundName::GPBoosterBtnClick);
  if (UiManager* ui = UiManager::instance) {
    ui->EnableAddTubeAlert(false);
    ui->EnableNoAddTubeAlert(false);
  }
  return gm.playerInfo.economy.GetBooster(type);
}

bool IsAvailable(const Booster* booster) { return booster != nullptr && (booster->Count() >= 1 || booster->isUnlimited); }

// One use through the capped setter; an unlimited booster is never decremented.
void Consume(Booster& booster) {
  if (!booster.isUnlimited) booster.SetCount(booster.Count() - 1);
}

// Without stock: buys one with gems through the store (its price, its report, the HUD) when the
// gems cover the price. True when the booster can be used now.
bool BuyWhenAffordable(const Booster* booster, BoostersType type) {
  if (IsAvailable(booster)) return true;
  if (booster == nullptr || !GameStorePanel::AddBoosterFromGems(type, 1, false)) return false;
  return IsAvailable(booster);
}

void StopAttentionAnimation() {
  if (UiManager* ui = UiManager::instance) UiManager::SetAttentionAnimation(ui->powerUpGameplayBtns, false);
}

void UpdateBoosterUI(BoostersType type) {
  if (UiManager::instance != nullptr) UiManager::instance->UpdateBoosterUI(type);
}

void UpdatePowerButtonsUI() {
  if (UiManager::instance != nullptr) UiManager::instance->UpdatePowerButtonsUI();
}

void ResetSolver(GameManager& gm) {
  if (gm.puzzleSolver != nullptr) gm.puzzleSolver->ResetSolver();
}

// Undo and hint change the board and the history under a running move, whose later balls
// would then be recorded against the wrong move: they wait until the move has ended.
bool RefusedDuringMove(const char* booster) {
  const ContainerManager* cm = ContainerManager::CM;
  if (cm == nullptr) return false;
  for (const Container* c : cm->containers) {
    const auto* tube = dynamic_cast<const Tube*>(c);
    if (tube != nullptr && tube->IsMoving()) {
      platform::Log(std::string(booster) + " refused: a move is in progress");
      return true;
    }
  }
  return false;
}

LevelManager* Levels(GameManager& gm) { return gm.levelManager != nullptr ? gm.levelManager : LevelManager::LM; }

}  // namespace

void GameManager::UndoMove() {
  Booster* booster = BeginBoosterHandler(*this, BoostersType::undo);
  if (RefusedDuringMove("Undo")) return;
  if (!BuyWhenAffordable(booster, BoostersType::undo)) {
    if (UiManager::instance != nullptr) UiManager::instance->OpenBuyPowerGameplayPanel(PowerupType::Undo);
    return;
  }
  if (powerUpManager != nullptr && powerUpManager->PerformUndo()) {
    StopAttentionAnimation();
    Consume(*booster);
    LogCustomEvent("powers_used_undo");
    UpdateBoosterUI(BoostersType::undo);
    ResetSolver(*this);
  }
  UpdatePowerButtonsUI();
}

void GameManager::Hint() {
  Booster* booster = BeginBoosterHandler(*this, BoostersType::hint);
  if (RefusedDuringMove("Hint")) return;
  if (!BuyWhenAffordable(booster, BoostersType::hint)) {
    if (UiManager::instance != nullptr) UiManager::instance->OpenBuyPowerGameplayPanel(PowerupType::Hint);
    return;
  }
  if (ContainerManager* cm = ContainerManager::CM; cm != nullptr && cm->selectedContainer != nullptr) {
    PlaySound(SoundName::tubeDeselect);
    cm->selectedContainer->DeSelectCointainer();
  }
  if (powerUpManager != nullptr && powerUpManager->PerformHint()) {
    Consume(*booster);
    LogCustomEvent("powers_used_hint");
    StopAttentionAnimation();
    UpdateBoosterUI(BoostersType::hint);
  } else if (puzzleSolver != nullptr && puzzleSolver->host() != nullptr) {
    // Through the solver's host: the stuck help follows only once the exact search confirms it.
    puzzleSolver->host()->NoMovesLeftHelp();
  } else if (UiManager::instance != nullptr) {
    UiManager::instance->NoMovesLeftHelp();
  }
  UpdatePowerButtonsUI();
}

void GameManager::AddTube() {
  Booster* booster = BeginBoosterHandler(*this, BoostersType::addTube);
  // No layout exists past the limit: refused before anything is bought or used.
  const ContainerManager* cm = ContainerManager::CM;
  const LevelManager* lm = Levels(*this);
  const int maxTubes = lm != nullptr ? lm->maxTubesCount : 18;
  std::string reason;
  if (cm != nullptr && cm->containerCount >= maxTubes) {
    reason = "the board already has " + std::to_string(cm->containerCount) + " tubes (the limit is " +
             std::to_string(maxTubes) + ")";
  } else if (powerUpManager == nullptr || !powerUpManager->CanAddContainer(&reason)) {
    if (reason.empty()) reason = "there is no booster manager";
  }
  if (!reason.empty()) {
    platform::Log("Extra tube refused: " + reason);
    if (watchAdButton != nullptr && cm != nullptr && cm->containerCount >= maxTubes) watchAdButton->interactable = false;
    UpdatePowerButtonsUI();
    return;
  }
  if (!BuyWhenAffordable(booster, BoostersType::addTube)) {
    UpdatePowerButtonsUI();
    return;
  }
  StopAttentionAnimation();
  Consume(*booster);
  LogCustomEvent("powers_used_addTube");
  UpdateBoosterUI(BoostersType::addTube);
  powerUpManager->AddContainerOnWatchAdPowerUp();
  if (cm != nullptr && cm->containerCount == maxTubes && watchAdButton != nullptr) watchAdButton->interactable = false;
  ResetSolver(*this);
  UpdatePowerButtonsUI();
}

void GameManager::SkipLevel() {
  Booster* booster = BeginBoosterHandler(*this, BoostersType::skipelevel);
  if (!IsAvailable(booster)) {
    platform::Log("rewarded ad for powerup");
    return;
  }
  StopAttentionAnimation();
  if (UiManager* ui = UiManager::instance; ui != nullptr && ui->skipBtn != nullptr) ui->skipBtn->interactable = false;
  Consume(*booster);
  LogCustomEvent("powers_used_skip");
  UpdateBoosterUI(BoostersType::skipelevel);
  if (powerUpManager != nullptr) powerUpManager->SkipLevelPowerUp();
  UpdatePowerButtonsUI();
}
