#include "levels/game_screen.h"

#include "board/board_listener.h"
#include "board/container_manager.h"
#include "board/input_lock.h"
#include "economy/app_constant.h"
#include "economy/player_info.h"
#include "platform/log.h"

using namespace panel_widgets;

void GameScreen::PlayEndAnimationTrigger() {
  if (auto* anim = gameObject().GetComponent<platform::Animator>()) anim->SetTrigger("PlayEnd");
}

void GameScreen::UpdateBoosterUI(BoostersType type) {
  platform::Text* text = nullptr;
  switch (type) {
    case BoostersType::skipelevel: text = skipLevelCountText; break;
    case BoostersType::undo: text = undoCountText; break;
    case BoostersType::hint: text = hintCountText; break;
    case BoostersType::addTube: text = addTubeCountText; break;
  }
  const Booster* b = scene_.profile != nullptr ? scene_.profile->economy.GetBooster(type) : nullptr;
  if (text == nullptr || b == nullptr) return;
  // Unlimited is tested before the count, so the number held beneath it never shows. Otherwise 99
  // reads "99" and 100 reads "99+".
  if (b->isUnlimited) {
    SetText(text, "\u221E");
  } else if (b->Count() >= 100) {
    SetText(text, "99+");
  } else {
    SetText(text, std::to_string(b->Count()));
  }
}

void GameScreen::UpdatePowerButtonsUI() {
  for (BoosterButtonView* button : boosterButtons) button->UpdateButtonUI();
}

void GameScreen::UpdateLevelTextUI(bool catalogueDone) {
  SetText(levelText,
          catalogueDone ? std::string("ALL LEVELS DONE") : "LEVEL: " + std::to_string(prefs_table::currentLevel.Get() + 1));
}

void GameScreen::UpdateGameplayGemsUI() {
  // A hidden gems text is skipped, not updated for later: call this again once it is visible.
  if (gemsGameplayText == nullptr || !gemsGameplayText->gameObject().activeInHierarchy()) return;
  const Currency* gems = scene_.profile != nullptr ? scene_.profile->economy.GetCurrency(CurrencyType::gems) : nullptr;
  SetText(gemsGameplayText, std::to_string(gems != nullptr ? gems->Count() : 0));
}

void GameScreen::AddBoosterText(int n) { Flash(animatedText, "+" + std::to_string(n)); }
platform::GameObject* GameScreen::FlyingEffect(BoostersType type) const {
  switch (type) {
    case BoostersType::hint: return hintLerp;
    case BoostersType::undo: return undoLerp;
    case BoostersType::addTube: return extratubeLerp;
    case BoostersType::skipelevel: return skipLevelLerp;
  }
  return nullptr;
}

void GameScreen::SubtractBoosterText(int n) { Flash(animatedText, std::to_string(n)); }

void GameScreen::ShowAlert(platform::GameObject* alert, LockReason reason, const char* logLine, bool enable) {
  panel_widgets::Show(alert, enable);
  platform::Log(logLine);
  // The alert's own hold only: a move still running keeps the tubes locked.
  if (enable) {
    scene_.inputLock->Acquire(reason);
  } else {
    // Every booster press hides both alerts first, raised or not, so releases can outnumber
    // acquires.
    scene_.inputLock->Release(reason);
  }
}

void GameScreen::EnableAddTubeAlert(bool enable) {
  ShowAlert(addTubeAlert, LockReason::AddTubeAlert, "EnableAddTubeAlert ", enable);
  SetInteractable(hintBtn, !enable);
  // A slip that led here can always be taken back.
  BoardListener* flow = scene_.cm != nullptr ? scene_.cm->listener : nullptr;
  const std::vector<Move>* history = flow != nullptr ? flow->History() : nullptr;
  const bool movesMade = history != nullptr && !history->empty();
  SetInteractable(undoBtn, !enable || movesMade);
  SetInteractable(skipBtn, !enable);
}

void GameScreen::EnableNoAddTubeAlert(bool enable) {
  ShowAlert(noAddTubeAlert, LockReason::NoAddTubeAlert, "EnableNoAddTubeAlert ", enable);
  SetInteractable(skipBtn, !enable);
  SetInteractable(hintBtn, !enable);
}

// With 17 of 18 tubes and one in stock the add-tube alert shows; 18 tubes or no stock gives the
// other.
void GameScreen::NoMovesLeftHelp(int containerCount, int maxTubesCount) {
  const Booster* addTube = scene_.profile != nullptr ? scene_.profile->economy.GetBooster(BoostersType::addTube) : nullptr;
  if (containerCount >= maxTubesCount || addTube == nullptr || addTube->Count() <= 0) {
    EnableNoAddTubeAlert(true);
  } else {
    EnableAddTubeAlert(true);
  }
}
