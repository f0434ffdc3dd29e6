#include "levels/game_manager.h"

#include "board/ball.h"
#include "board/input_lock.h"
#include "board/container_manager.h"
#include "economy/app_constant.h"
#include "levels/level_manager.h"
#include "levels/power_up_manager.h"
#include "levels/set_background.h"
#include "levels/game_screen.h"
#include "flow/screen_flow.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/data_folder.h"
#include "platform/log.h"
#include "presentation/audio_manager.h"
#include "solver/puzzle_solver.h"

void GameManager::Awake() {
  platform::SetKeepScreenAwake(true);
  platform::SetTargetFrameRate(60);
  if (GM == nullptr) GM = this;
  playerInfo = PlayerInfo::Load();
  Wallet::SetLoaded(&wallet);

  isTutorialOn = prefs_table::IsTutorialOn.Get() == 1;
  if (levelManager != nullptr) levelManager->gameObject().SetActive(!isTutorialOn);
  if (tutorialManager != nullptr) tutorialManager->SetActive(isTutorialOn);
  if (isTutorialOn) platform::Log("Tutorial is on: no level is built in this scene");

  sceneLoadedListener_ = platform::Engine::Current().AddSceneLoadedListener([this](platform::Scene&) { OnGameSceneLoaded(); });
}

void GameManager::OnGameSceneLoaded() {
  isLevelCompleted = false;
  ScreenFlow* screens = scene_.screens;
  if (rewardPanelOpenAtLastSceneEnd_ && screens != nullptr) {
    // The gift box the last scene left open over its level-complete card, now over the menu.
    screens->HomeButton();
    screens->OpenGiftBoxRewardPanel();
  }
  rewardPanelOpenAtLastSceneEnd_ = false;
  if (scene_.gameScreen != nullptr) scene_.gameScreen->UpdatePowerButtonsUI();
  // A second game on the same data folder plays on, saving nothing: said on every scene start.
  if (platform::DataFolderReadOnly() && screens != nullptr) {
    screens->ShowToast("Another game is open: progress is not saved");
  }
}

void GameManager::Start() {
  if (AudioManager* audio = scene_.run.audio; audio != nullptr && !audio->IsMusicPlaying()) {
    audio->PlayMusic(SoundName::BG);
  }
  if (scene_.gameScreen != nullptr) scene_.gameScreen->UpdatePowerButtonsUI();
}

void GameManager::Update() {
  if (platform::GetMouseButtonDown(0) && powerUpManager != nullptr) powerUpManager->StopHintOnPress();
  UpdateMovesText();

  const bool gameScreenShown = scene_.gameScreen != nullptr && scene_.gameScreen->gameObject().activeInHierarchy();
  const LevelManager* lm = levelManager;
  const bool levelCompleteShown =
      lm != nullptr && lm->levelCompletepanel != nullptr && lm->levelCompletepanel->activeInHierarchy();
  // Time counts only while the level is on screen, its completion panel is hidden and no ad is
  // due. The total lives in the preferences, so it carries on across scenes.
  if (gameScreenShown && !levelCompleteShown && !showAd) {
    const float t = prefs_table::AdTimer.Get() + platform::Time().deltaTime;
    prefs_table::AdTimer.Set(t);
    adTimer = t;
  }
  // The limit must be exceeded: 29.99 plus a frame of 0.02 gives 30.01, which sets showAd and
  // resets the stored time to 0. Counting then rests until showAd is cleared.
  if (prefs_table::AdTimer.Get() > 30.0f) {
    showAd = true;
    prefs_table::AdTimer.Set(0.0f);
    platform::Log("Show ad ready and reset counter");
  }
}

int GameManager::MovesMade() const { return powerUpManager != nullptr ? static_cast<int>(powerUpManager->moves.size()) : 0; }

void GameManager::UpdateMovesText() {
  if (movesText == nullptr) return;
  const int moves = MovesMade();
  const int best = puzzleSolver != nullptr ? puzzleSolver->bestMoves : 0;
  std::string text = "MOVES " + std::to_string(moves) + " / " + std::to_string(best);
  if (movesText->text != text) movesText->text = std::move(text);
}

void GameManager::OnDestroy() {
  wallet.SaveProfile();
  rewardPanelOpenAtLastSceneEnd_ = anyRewardPanelOpen;
  if (sceneLoadedListener_ != 0 && platform::Engine::HasCurrent()) {
    platform::Engine::Current().RemoveSceneLoadedListener(sceneLoadedListener_);
  }
  sceneLoadedListener_ = 0;
  Wallet::ForgetLoaded(&wallet);
  if (GM == this) GM = nullptr;
}

void GameManager::ApplySelectedSkinItem() {
  const auto skin = playerInfo.GetActiveItemSkin();
  const ShapeType type = skin != nullptr ? skin->type : ShapeType::CIRCLE;
  if (ContainerManager* cm = scene_.cm) {
    for (Container* c : cm->containers) {
      for (Item* it : c->items) {
        if (it != nullptr) it->SetItem(it->color, type);
      }
    }
  }
}

void GameManager::ApplySelectedBackground() {
  const auto bg = playerInfo.GetActiveBackGround();
  if (setBG != nullptr) setBG->SetUiBackground(bg != nullptr ? bg->type : BackgroundType::BG1);
}

void GameManager::GotoShopPowerUpPanel() {
  // CloseShopPanel releases the lock with the same reason, so the two calls belong together.
  if (scene_.inputLock != nullptr) scene_.inputLock->Acquire(LockReason::BoosterShop);
  if (scene_.gameScreen != nullptr) panel_widgets::Show(scene_.gameScreen->gameplayPowerupPanel, true);
}

void GameManager::CloseShopPanel() {
  if (scene_.inputLock != nullptr) scene_.inputLock->Release(LockReason::BoosterShop);
  if (scene_.gameScreen != nullptr) panel_widgets::Show(scene_.gameScreen->gameplayPowerupPanel, false);
}

void GameManager::NextSceneLoad(float delaytime) {
  platform::Log(" scene loading");
  Invoke(
      [this] {
        LevelManager* lm = levelManager != nullptr ? levelManager : scene_.lm;
        if (lm != nullptr) lm->LoadNextLevel();
      },
      delaytime);
}
