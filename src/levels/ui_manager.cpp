#include "levels/ui_manager.h"

#include "ads/ads_manager_sort.h"
#include "board/container_manager.h"
#include "board/input_lock.h"
#include "economy/app_constant.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "levels/level_writer_link.h"
#include "levels/levels_panel.h"
#include "levels/main_menu_bottom_panel.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/physics2d.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "presentation/audio_manager.h"
#include "presentation/number_counter.h"
#include "presentation/toast.h"
#include "rewards/chest_panel.h"
#include "rewards/game_store_panel.h"
#include "rewards/gift_box_panel.h"
#include "rewards/spin_panel.h"
#include "services/analytic_events_sort.h"
#include "services/remote_data_holder.h"
#include "solver/buy_powerup_gameplay_panel.h"
#include "solver/powerup_button.h"
#include "solver/puzzle_solver.h"

using platform::GameObject;

namespace {

constexpr const char* kEnterGameScreen = "EnterGameScreen";

void Show(GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

template <class C>
void ShowComponent(C* component, bool shown) {
  if (component != nullptr) component->gameObject().SetActive(shown);
}

void SetText(platform::Text* text, std::string value) {
  if (text != nullptr && text->text != value) text->text = std::move(value);
}

void SetInteractable(platform::Button* button, bool interactable) {
  if (button != nullptr) button->interactable = interactable;
}

void RequestInterstitial(std::string_view placement) {
  if (AdsManagerSort::instance != nullptr) AdsManagerSort::instance->ShowInterstitial(placement);
}

}  // namespace

PlayerInfo* UiManager::Profile() const { return scene_.gm != nullptr ? &scene_.gm->playerInfo : nullptr; }

int UiManager::CurrencyCount(CurrencyType type) const {
  const PlayerInfo* p = Profile();
  const Currency* c = p != nullptr ? p->economy.GetCurrency(type) : nullptr;
  return c != nullptr ? c->Count() : 0;
}

namespace {

GameObject* GemsBar(const platform::Text* gemsText) {
  if (gemsText == nullptr) return nullptr;
  platform::Transform* parent = gemsText->transform().parent();
  return parent != nullptr ? &parent->gameObject() : nullptr;
}

}  // namespace

InputLock& UiManager::Lock() {
  // A scene built without its lock stops at Check; a bare screen manager gets a lock of its own.
  if (scene_.inputLock == nullptr) {
    platform::LogError("Screen manager has no input lock: the scene did not hand it over");
    scene_.inputLock = gameObject().AddComponent<InputLock>();
  }
  return *scene_.inputLock;
}

void UiManager::Awake() {
  instance = this;
  // A new scene: its lock holds nothing yet; the last scene's end chooses the screen.
  const bool menu = InputLock::CoveredAtLastScene();
  if (menu) {
    HomeButton();
  } else {
    // A level change or a replay: the game screen from the first frame, no menu in between;
    // taps wait for the entry as usual.
    ShowGameScreenPanels();
    GamePlay();
  }
  StartCoroutine(SetTubesTapArea(!menu));
}

void UiManager::Start() {
  if (prefs_table::RemoveAd.Get() == 1) DisableRemoveAdButtons();
  clickobj = mainMenuHomeBtn != nullptr ? &mainMenuHomeBtn->gameObject() : nullptr;
  InitUI();
  UpdateProgressBarRewardBox();
  UpdateChestClaimBtn();
  SetStatsText();
  Invoke([this] { ShowInAppPopUpPanel(); }, 0.5f);
}

void UiManager::Update() {
  UpdateSpinClaimBtn();
  UpdateLevelTextUI();
  UpdatePowerButtonsUI();
}

void UiManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Screen flow.

void UiManager::HomeButton() {
  Lock().Acquire(LockReason::MainMenu);
  // Going home wins over a game screen still due from an earlier GamePlay.
  CancelInvoke(kEnterGameScreen);
  MovePageStrip(kHomePagePos);
  Show(mainMenuBottomPanel, true);
  Show(menuPanelScroll, true);
  Show(gameplayPanel, false);
  Show(pausePanel, false);
  Show(GemsBar(gemsText), true);
  StartCoroutine(SetTubesTapArea(false));
}

void UiManager::GamePlay() {
  const GameManager* gm = scene_.gm;
  if (gm != nullptr && gm->playButtonClicked && CurrentRemoteData()->play) RequestInterstitial("play");
  StartCoroutine(SetTubesTapArea(true));
  Invoke([this] { EnterGameScreen(); }, 0.15f, kEnterGameScreen);
}

void UiManager::ShowGameScreenPanels() {
  Show(mainMenuBottomPanel, false);
  Show(menuPanelScroll, false);
  Show(gameplayPanel, true);
  Show(GemsBar(gemsText), false);
}

void UiManager::EnterGameScreen() {
  Lock().ReleaseCover();
  ShowGameScreenPanels();
  // The HUD counter is only refreshed while shown, so catch up with the profile now.
  UpdateGameplayGemsUI();
  // The first plan of the scene sets bestMoves; the solver's host then refreshes the moves text.
  if (GameManager* gm = scene_.gm; gm != nullptr && gm->puzzleSolver != nullptr) gm->puzzleSolver->PlayPuzzleSolver();
}

void UiManager::SetPlayButtonClick() {
  if (scene_.gm != nullptr) scene_.gm->playButtonClicked = true;
}

void UiManager::ResetLevel() {
  Lock().ReleaseCover();
  if (CurrentRemoteData()->restart) RequestInterstitial("restart");
  if (AnalyticEventsSort::Instance != nullptr) {
    AnalyticEventsSort::Instance->Log_Custom_Level_Event("replay_level", prefs_table::currentLevel.Get());
  }
  LoadActiveSceneAgain();
}

void UiManager::ResetLevelSelectedLevel() {
  Lock().ReleaseCover();
  LoadActiveSceneAgain();
}

void UiManager::ShowAdOnHomeBtn() {
  if (CurrentRemoteData()->mainMenu) RequestInterstitial("mainMenu");
}

void UiManager::OpenPausePanel() {
  Show(pausePanel, true);
  Lock().Acquire(LockReason::Pause);
  if (CurrentRemoteData()->pause) RequestInterstitial("pause");
}

void UiManager::ClosePausePanel() {
  Show(pausePanel, false);
  Lock().Release(LockReason::Pause);
}

void UiManager::BackToGameplayFromPowerup() {
  Show(backToGameplay, false);
  if (buyPowerupGameplayPanel != nullptr) buyPowerupGameplayPanel->UpdateInfo();
  GamePlay();
}

void UiManager::PlayEndAnimationTrigger() {
  if (gameplayPanel == nullptr) return;
  if (auto* anim = gameplayPanel->GetComponent<platform::Animator>()) anim->SetTrigger("PlayEnd");
}

// Panels.

void UiManager::OpenPanel(GameObject* panel) {
  PlaySound(SoundName::SimpleUIBtnClick);
  PlaySound(SoundName::RewardpanelOpenSound);
  if (panel == nullptr) return;
  if (auto* anim = panel->GetComponent<platform::Animator>()) anim->SetEnabled(true);
  panel->SetActive(true);
}

void UiManager::ClosePanel(GameObject* panel) { Show(panel, false); }

void UiManager::OpenLevelsPanel() {
  PlaySound(SoundName::SimpleUIBtnClick);
  PlaySound(SoundName::RewardpanelOpenSound);
  Show(menuPanelScroll, false);
  Show(mainMenuBottomPanel, false);
  ShowComponent(levelsPanel, true);
}

void UiManager::CoseLevelsPanel() {
  PlaySound(SoundName::SimpleUIBtnClick);
  PlaySound(SoundName::PanelClose);
  Show(menuPanelScroll, true);
  Show(mainMenuBottomPanel, true);
  ShowComponent(levelsPanel, false);
}

void UiManager::OpenChestPanel() {
  PlaySound(SoundName::SimpleUIBtnClick);
  ShowComponent(chestBonusPanel, true);
}

void UiManager::OpenSpinPanel() {
  PlaySound(SoundName::SimpleUIBtnClick);
  ShowComponent(spinPanel, true);
}

void UiManager::OpenGiftBoxRewardPanel() {
  PlaySound(SoundName::SimpleUIBtnClick);
  ShowComponent(giftBoxPanel, true);
}

void UiManager::OpenGiftPanelBtn() {
  PlaySound(SoundName::SimpleUIBtnClick);
  PlaySound(SoundName::RewardpanelOpenSound);
  ShowComponent(giftBoxPanel, true);
  if (giftBoxPanel != nullptr && giftBoxPanel->panel != nullptr) {
    platform::DOScale(giftBoxPanel->panel->transform(), platform::Vec3(1, 1, 1), 0.25f);
  }
}

void UiManager::OpenBuyPowerGameplayPanel(PowerupType type) {
  if (buyPowerupGameplayPanel != nullptr) {
    buyPowerupGameplayPanel->powerupType = type;
    buyPowerupGameplayPanel->gameObject().SetActive(true);
  }
  Lock().Acquire(LockReason::BoosterPrompt);
}

void UiManager::CloseBuyPowerGameplayPanel() {
  if (buyPowerupGameplayPanel != nullptr) {
    buyPowerupGameplayPanel->gameObject().SetActive(false);
    buyPowerupGameplayPanel->Closed();
  }
  Lock().Release(LockReason::BoosterPrompt);
}

void UiManager::OpenEULA(bool open) { Show(eulaPanel, open); }

void UiManager::AceptEULA(bool accept) {
  prefs_table::npa.Set(accept ? 0 : 1);
  Show(eulaPanel, false);
}

void UiManager::ShowInAppPopUpPanel() {
  if (prefs_table::InAppPanelPopUp.Get() != 4) return;
  if (popUpInAppPanels.empty()) {
    platform::LogWarning("No offer panel to show; the pop-up counter starts again");
    prefs_table::InAppPanelPopUp.Set(0);
    return;
  }
  Lock().Acquire(LockReason::OfferPopUp);
  const int pick = platform::RandomRange(0, static_cast<int>(popUpInAppPanels.size()));
  Show(popUpInAppPanels[static_cast<size_t>(pick)], true);
  prefs_table::InAppPanelPopUp.Set(0);
}

void UiManager::ShowToast(std::string_view message) {
  if (toast == nullptr) return;
  toast->gameObject().SetActive(false);
  toast->SetMessage(std::string(message));
  toast->gameObject().SetActive(true);
}

void UiManager::StatsAnimation() {
  if (statsPanel == nullptr) return;
  if (auto* anim = statsPanel->GetComponent<platform::Animator>()) anim->SetEnabled(true);
}

void UiManager::PlaySimpleButtonClickSound() { PlaySound(SoundName::SimpleUIBtnClick); }
void UiManager::PlayClosePanelSound() { PlaySound(SoundName::PanelClose); }

void UiManager::PressBtnAnimationState() {
  GameObject* selected = platform::EventSystem::currentSelectedGameObject();
  if (selected == nullptr) return;
  selected->transform().localScale = {0.85f, 0.85f, 1};
  platform::DOScale(selected->transform(), platform::Vec3(1, 1, 1), 0.0f).SetDelay(0.1f);
}

// Store navigation.

void UiManager::MovePageStrip(float panelPos) {
  if (menuPanelScroll == nullptr) return;
  platform::KillTweens(*menuPanelScroll);
  platform::DOLocalMoveX(menuPanelScroll->transform(), panelPos, 0.2f);
}

void UiManager::AnimateShopScroller(float from, float to, float duration) {
  if (shopScroller == nullptr) return;
  shopScroller->SetVerticalNormalizedPosition(from);
  platform::DOVerticalNormalizedPos(*shopScroller, to, duration);
}

void UiManager::MarkStoreTab(float panelPos) {
  if (bottomUiButtons == nullptr) return;
  bottomUiButtons->SetActiveButton(kStoreBottomButton);
  bottomUiButtons->MovePanelTo(panelPos);
}

void UiManager::OpenShop(float panelPos) {
  PlaySound(SoundName::BottomUIBtnClick);
  MarkStoreTab(panelPos);
  if (Lock().Covered()) Show(gameplayPowerupPanel, false);
  HomeButton();
  MovePageStrip(panelPos);
  AnimateShopScroller(1.0f, 0.4f, 0.4f);
}

void UiManager::OpenShopPowerUpsFromGameplay(float panelPos) {
  PlaySound(SoundName::BottomUIBtnClick);
  MarkStoreTab(panelPos);
  if (!Lock().Covered()) HomeButton();
  // The bottom bar stays hidden while the way back to the game is shown.
  Show(mainMenuBottomPanel, false);
  if (buyPowerupGameplayPanel != nullptr) buyPowerupGameplayPanel->Closed();
  Show(backToGameplay, true);
  MovePageStrip(panelPos);
  if (storePanel != nullptr) storePanel->ShowPowerUpPage();
  AnimateShopScroller(1.0f, 0.0f, 0.5f);
}

void UiManager::OpenShopPowerUp(float panelPos) {
  PlaySound(SoundName::BottomUIBtnClick);
  MarkStoreTab(panelPos);
  if (!Lock().Covered()) HomeButton();
  MovePageStrip(panelPos);
  if (storePanel != nullptr) storePanel->ShowPowerUpPage();
  AnimateShopScroller(1.0f, 0.0f, 0.5f);
}

void UiManager::OpenPowerUpPanel(float panelPos) {
  MarkStoreTab(panelPos);
  MovePageStrip(panelPos);
}

// HUD refresh.

void UiManager::UpdateBoosterUI(BoostersType type) {
  platform::Text* text = nullptr;
  switch (type) {
    case BoostersType::skipelevel: text = skipLevelCountText; break;
    case BoostersType::undo: text = undoCountText; break;
    case BoostersType::hint: text = hintCountText; break;
    case BoostersType::addTube: text = addTubeCountText; break;
  }
  const PlayerInfo* p = Profile();
  const Booster* b = p != nullptr ? p->economy.GetBooster(type) : nullptr;
  if (text == nullptr || b == nullptr) return;
  if (b->isUnlimited) {
    SetText(text, "\u221E");
  } else if (b->Count() >= 100) {
    SetText(text, "99+");
  } else {
    SetText(text, std::to_string(b->Count()));
  }
}

void UiManager::UpdatePowerButtonsUI() {
  for (platform::Button* b : {skipBtn, undoBtn, hintBtn, addTubeBtn}) {
    if (b == nullptr) continue;
    if (auto* pb = b->gameObject().GetComponent<PowerupButton>()) pb->UpdateButtonUI();
  }
}

void UiManager::UpdateKeysUI() {
  const std::string inactive = chestBonusPanel != nullptr ? chestBonusPanel->deActivekey : std::string();
  const std::string active = chestBonusPanel != nullptr ? chestBonusPanel->activekey : std::string();
  const int k = CurrencyCount(CurrencyType::keys);
  for (size_t i = 0; i < menuChesskeyesImages.size(); ++i) {
    if (platform::Image* icon = menuChesskeyesImages[i]) icon->sprite = static_cast<int>(i) < k ? active : inactive;
  }
}

void UiManager::UpdateChestClaimBtn() {
  const int keys = CurrencyCount(CurrencyType::keys);
  const bool claim = keys == 3;
  SetText(ChestClaimText, claim ? std::string("CLAIM") : std::to_string(keys) + (keys == 1 ? " Key" : " Keys"));
  if (chestBtn != nullptr) SetAttentionAnimation(&chestBtn->gameObject(), claim);
}

void UiManager::UpdateProgressBarRewardBox() {
  const int p = prefs_table::RewardBoxProgress.Get();
  if (rewardProgressBar != nullptr) rewardProgressBar->SetFillAmount(static_cast<float>(p) / 100.0f);
  const bool full = p >= 100;
  SetText(rewardProgressText, full ? std::string("CLAIM") : std::to_string(p) + "%");
  if (giftBoxBtn != nullptr) SetAttentionAnimation(&giftBoxBtn->gameObject(), full);
}

void UiManager::UpdateSpinClaimBtn() {
  const bool none = CurrencyCount(CurrencyType::spins) <= 0;
  if (none) {
    SetText(spinClaimText, spinPanel != nullptr ? spinPanel->GetSpinTimeLeft() : std::string());
  } else {
    SetText(spinClaimText, "CLAIM");
  }
  if (spinBtn != nullptr) SetAttentionAnimation(&spinBtn->gameObject(), !none);
}

void UiManager::UpdateLevelTextUI() { SetText(levelText, "LEVEL: " + std::to_string(prefs_table::currentLevel.Get() + 1)); }

void UiManager::UpdateGemsUI() {
  SetText(gemsText, std::to_string(CurrencyCount(CurrencyType::gems)));
  platform::Log("calling");
}

void UiManager::UpdateGameplayGemsUI() {
  if (gemsGameplayText != nullptr && gemsGameplayText->gameObject().activeInHierarchy()) {
    SetText(gemsGameplayText, std::to_string(CurrencyCount(CurrencyType::gems)));
  }
}

void UiManager::SetStatsText() {
  SetText(statsLevelText, std::to_string(prefs_table::maxLevelsPlayed.Get()));
  SetText(gemsStatsText, std::to_string(CurrencyCount(CurrencyType::gems)));
  const PlayerInfo* p = Profile();
  const Booster* hint = p != nullptr ? p->economy.GetBooster(BoostersType::hint) : nullptr;
  if (hint != nullptr && hint->isUnlimited) {
    for (platform::Text* t : {hintText, undoText, skipLeveText, AddTubeText}) SetText(t, "Unlimited");
    return;
  }
  auto count = [p](BoostersType type) {
    const Booster* b = p != nullptr ? p->economy.GetBooster(type) : nullptr;
    return std::to_string(b != nullptr ? b->Count() : 0);
  };
  SetText(hintText, count(BoostersType::hint));
  SetText(undoText, count(BoostersType::undo));
  SetText(skipLeveText, count(BoostersType::skipelevel));
  SetText(AddTubeText, count(BoostersType::addTube));
}

void UiManager::SetGemValue(int addGem) {
  if (tickerCounter != nullptr) tickerCounter->Value(addGem);
}

void UiManager::AddBoosterText(int n) {
  if (animatedText == nullptr) return;
  animatedText->gameObject().SetActive(false);
  animatedText->text = "+" + std::to_string(n);
  animatedText->gameObject().SetActive(true);
}

void UiManager::SubtractBoosterText(int n) {
  if (animatedText == nullptr) return;
  animatedText->gameObject().SetActive(false);
  animatedText->text = std::to_string(n);
  animatedText->gameObject().SetActive(true);
}

void UiManager::InitUI() {
  UpdateBoosterUI(BoostersType::hint);
  UpdateBoosterUI(BoostersType::undo);
  UpdateBoosterUI(BoostersType::addTube);
  UpdateBoosterUI(BoostersType::skipelevel);
  UpdateKeysUI();
}

void UiManager::DisableRemoveAdButtons() {
  for (platform::Button* b : removeAdButtons) SetInteractable(b, false);
}

// Stuck help.

void UiManager::NoMovesLeftHelp() {
  const ContainerManager* cm = scene_.cm;
  const int maxTubes = scene_.lm != nullptr ? scene_.lm->maxTubesCount : 18;
  const PlayerInfo* p = Profile();
  const Booster* addTube = p != nullptr ? p->economy.GetBooster(BoostersType::addTube) : nullptr;
  const bool boardFull = cm != nullptr && cm->containerCount >= maxTubes;
  if (boardFull || addTube == nullptr || addTube->Count() <= 0) {
    EnableNoAddTubeAlert(true);
  } else {
    EnableAddTubeAlert(true);
  }
}

void UiManager::EnableAddTubeAlert(bool enable) {
  Show(addTubeAlert, enable);
  platform::Log("EnableAddTubeAlert ");
  // The alert's own hold only: a move still running keeps the tubes locked.
  if (enable) {
    Lock().Acquire(LockReason::AddTubeAlert);
  } else {
    Lock().Release(LockReason::AddTubeAlert);
  }
  SetInteractable(hintBtn, !enable);
  SetInteractable(undoBtn, !enable);
  SetInteractable(skipBtn, !enable);
}

void UiManager::EnableNoAddTubeAlert(bool enable) {
  Show(noAddTubeAlert, enable);
  platform::Log("EnableNoAddTubeAlert ");
  if (enable) {
    Lock().Acquire(LockReason::NoAddTubeAlert);
  } else {
    Lock().Release(LockReason::NoAddTubeAlert);
  }
  SetInteractable(skipBtn, !enable);
  SetInteractable(hintBtn, !enable);
}

// Other.

void UiManager::AddEvent(std::string_view newString) { platform::ProgressionAnalytics().DesignEvent(newString, 0.0f); }

void UiManager::StartLevelWriter(bool start) { level_writer_link::StartLevelWriter(start); }

void UiManager::SetAttentionAnimation(GameObject* object, bool on) {
  if (object == nullptr) return;
  auto* anim = object->GetComponentInParent<platform::Animator>();
  if (anim != nullptr && anim->enabled() != on) anim->SetEnabled(on);
}

platform::Task UiManager::SetTubesTapArea(bool enable) {
  co_await platform::WaitForSeconds{0.1};
  const ContainerManager* cm = scene_.cm;
  if (cm == nullptr || cm->containerParent == nullptr) co_return;
  for (platform::Transform* child : cm->containerParent->children()) {
    if (auto* area = child->gameObject().GetComponent<platform::Collider2D>()) area->SetEnabled(enable);
  }
}
