#include "levels/ui_manager.h"

#include "ads/ads_manager_sort.h"
#include "board/container_manager.h"
#include "board/input_lock.h"
#include "economy/app_constant.h"
#include "levels/buy_powerup_gameplay_panel.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "levels/level_writer_link.h"
#include "levels/levels_panel.h"
#include "levels/main_menu_bottom_panel.h"
#include "levels/powerup_button.h"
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
#include "solver/puzzle_solver.h"

using platform::GameObject;
using panel_widgets::Show;
using panel_widgets::ShowComponent;

namespace {

// Name of the delayed entry that GamePlay schedules and HomeButton cancels; both must use the same
// one.
constexpr const char* kEnterGameScreen = "EnterGameScreen";

void RequestInterstitial(const SceneContext& scene, std::string_view placement) {
  if (AdsManagerSort* ads = scene.run.ads) ads->ShowInterstitial(placement);
}

}  // namespace

InputLock& UiManager::Lock() {
  // A scene built without its lock stops at Check; a bare screen manager gets a lock of its own.
  if (scene_.inputLock == nullptr) {
    platform::LogError("Screen manager has no input lock: the scene did not hand it over");
    // Kept in scene_, so later calls return this same lock and the error is logged once.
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
  // The same value the chosen branch has already asked for, so it does not matter which of the two
  // coroutines finishes last.
  StartCoroutine(SetTubesTapArea(!menu));
}

void UiManager::Start() {
  if (prefs_table::RemoveAd.Get() == 1) DisableRemoveAdButtons();
  // No banner over the first run's tutorial: it comes with the first level or the menu.
  if (AdsManagerSort* ads = scene_.run.ads; ads != nullptr && prefs_table::IsTutorialOn.Get() == 0) ads->ReleaseBanner();
  platform::Button* home = scene_.mainMenu->mainMenuHomeBtn;
  clickobj = home != nullptr ? &home->gameObject() : nullptr;
  InitUI();
  UpdateProgressBarRewardBox();
  UpdateChestClaimBtn();
  if (scene_.wallet != nullptr) walletListener_ = scene_.wallet->Subscribe([this] { RefreshHud(); });
  SetStatsText();
  Invoke([this] { ShowInAppPopUpPanel(); }, 0.5f);
}

void UiManager::Update() {
  // These three are refreshed on every frame. Gems, keys and the chest button are not polled here,
  // so code that changes them has to call their update.
  UpdateSpinClaimBtn();
  UpdateLevelTextUI();
  UpdatePowerButtonsUI();
}

void UiManager::OnDestroy() {
  // The scene's objects are all told of their end before any is freed: the wallet is still there.
  if (walletListener_ != 0 && scene_.wallet != nullptr) scene_.wallet->Unsubscribe(walletListener_);
  walletListener_ = 0;
  if (instance == this) instance = nullptr;
}

// Screen flow.

void UiManager::HomeButton() {
  // This hold lasts until ReleaseCover, called on entering the game screen and before a level
  // reload.
  Lock().Acquire(LockReason::MainMenu);
  // Going home wins over a game screen still due from an earlier GamePlay.
  CancelInvoke(kEnterGameScreen);
  MainMenuPages& menu = *scene_.mainMenu;
  menu.MovePageStrip(kHomePagePos);
  menu.ShowPages(true);
  scene_.gameScreen->Show(false);
  ShowComponent(scene_.pause, false);
  Show(menu.GemsBar(), true);
  StartCoroutine(SetTubesTapArea(false));
}

void UiManager::GamePlay() {
  const GameManager* gm = scene_.gm;
  if (gm != nullptr && gm->playButtonClicked && CurrentRemoteData()->play) RequestInterstitial(scene_, "play");
  StartCoroutine(SetTubesTapArea(true));
  Invoke([this] { EnterGameScreen(); }, 0.15f, kEnterGameScreen);
}

void UiManager::ShowGameScreenPanels() {
  scene_.mainMenu->ShowPages(false);
  scene_.gameScreen->Show(true);
  Show(scene_.mainMenu->GemsBar(), false);
}

void UiManager::EnterGameScreen() {
  Lock().ReleaseCover();
  ShowGameScreenPanels();
  // The HUD counter is only refreshed while shown, so catch up with the profile now.
  UpdateGameplayGemsUI();
  // The first plan of the scene sets bestMoves; the solver's host then refreshes the moves text.
  if (GameManager* gm = scene_.gm; gm != nullptr && gm->puzzleSolver != nullptr) gm->puzzleSolver->PlayPuzzleSolver();
  if (scene_.lm != nullptr) scene_.lm->ShowRefusal();
}

void UiManager::SetPlayButtonClick() {
  if (scene_.gm != nullptr) scene_.gm->playButtonClicked = true;
}

void UiManager::ResetLevel() {
  Lock().ReleaseCover();
  if (CurrentRemoteData()->restart) RequestInterstitial(scene_, "restart");
  if (AnalyticEventsSort* analytics = scene_.run.analytics) {
    analytics->Log_Custom_Level_Event("replay_level", prefs_table::currentLevel.Get());
  }
  LoadActiveSceneAgain();
}

void UiManager::ResetLevelSelectedLevel() {
  // The same release as in ResetLevel, for the same reason, but with no ad and no replay event.
  Lock().ReleaseCover();
  LoadActiveSceneAgain();
}

void UiManager::ShowAdOnHomeBtn() {
  if (CurrentRemoteData()->mainMenu) RequestInterstitial(scene_, "mainMenu");
}

void UiManager::OpenPausePanel() {
  scene_.pause->Open();
  if (CurrentRemoteData()->pause) RequestInterstitial(scene_, "pause");
}

void UiManager::ClosePausePanel() { scene_.pause->Close(); }

void UiManager::BackToGameplayFromPowerup() {
  Show(scene_.mainMenu->backToGameplay, false);
  // The stock may have changed in the store, so the prompt is brought up to date before the game
  // returns.
  scene_.boosterPrompt->UpdateInfo();
  GamePlay();
}

void UiManager::PlayEndAnimationTrigger() { scene_.gameScreen->PlayEndAnimationTrigger(); }

// Panels.

void UiManager::OpenPanel(GameObject* panel) {
  PlaySound(SoundName::SimpleUIBtnClick);
  PlaySound(SoundName::RewardpanelOpenSound);
  if (panel == nullptr) return;
  // The sounds have played even when there is no panel. The Animator is enabled before the panel
  // is shown, so it is already on when the panel becomes active.
  if (auto* anim = panel->GetComponent<platform::Animator>()) anim->SetEnabled(true);
  panel->SetActive(true);
}

void UiManager::ClosePanel(GameObject* panel) { Show(panel, false); }

void UiManager::OpenLevelsPanel() {
  PlaySound(SoundName::SimpleUIBtnClick);
  PlaySound(SoundName::RewardpanelOpenSound);
  scene_.mainMenu->ShowPages(false);
  ShowComponent(scene_.levels, true);
  // Straight onto the grid of the player's group; its close button goes back to the groups.
  if (scene_.levels != nullptr) scene_.levels->OpenCurrentGroup();
}

void UiManager::CoseLevelsPanel() {
  PlaySound(SoundName::SimpleUIBtnClick);
  PlaySound(SoundName::PanelClose);
  scene_.mainMenu->ShowPages(true);
  ShowComponent(scene_.levels, false);
}

void UiManager::OpenChestPanel() {
  PlaySound(SoundName::SimpleUIBtnClick);
  ShowComponent(scene_.chest, true);
}

void UiManager::OpenSpinPanel() {
  PlaySound(SoundName::SimpleUIBtnClick);
  ShowComponent(scene_.spin, true);
}

void UiManager::OpenGiftBoxRewardPanel() {
  PlaySound(SoundName::SimpleUIBtnClick);
  ShowComponent(scene_.giftBox, true);
}

void UiManager::OpenGiftPanelBtn() {
  PlaySound(SoundName::SimpleUIBtnClick);
  PlaySound(SoundName::RewardpanelOpenSound);
  ShowComponent(scene_.giftBox, true);
  // Grows from whatever scale the panel has now, so one already at full size shows no growth.
  if (scene_.giftBox->panel != nullptr) platform::DOScale(scene_.giftBox->panel->transform(), platform::Vec3(1, 1, 1), 0.25f);
}

void UiManager::OpenBuyPowerGameplayPanel(PowerupType type) {
  // Set before the prompt is activated, so that anything running on activation sees the new
  // booster.
  scene_.boosterPrompt->powerupType = type;
  scene_.boosterPrompt->gameObject().SetActive(true);
  Lock().Acquire(LockReason::BoosterPrompt);
}

void UiManager::CloseBuyPowerGameplayPanel() {
  scene_.boosterPrompt->gameObject().SetActive(false);
  scene_.boosterPrompt->Closed();
  // Pairs with the Acquire in OpenBuyPowerGameplayPanel; without it the prompt's hold would
  // outlast the prompt.
  Lock().Release(LockReason::BoosterPrompt);
}

void UiManager::OpenEULA(bool open) { scene_.notices->OpenEULA(open); }
void UiManager::AceptEULA(bool accept) { scene_.notices->AceptEULA(accept); }
void UiManager::ShowInAppPopUpPanel() { scene_.notices->ShowInAppPopUpPanel(); }
void UiManager::ShowToast(std::string_view message) { scene_.notices->ShowToast(message); }
void UiManager::StatsAnimation() { scene_.mainMenu->StatsAnimation(); }

void UiManager::PlaySimpleButtonClickSound() { PlaySound(SoundName::SimpleUIBtnClick); }
void UiManager::PlayClosePanelSound() { PlaySound(SoundName::PanelClose); }

void UiManager::PressBtnAnimationState() {
  GameObject* selected = platform::EventSystem::currentSelectedGameObject();
  if (selected == nullptr) return;
  // Shrinks to 85% at once and, after 0.1 s, jumps back, since the tween has no duration. The end
  // scale is fixed at 1, so a button laid out at another scale would end at 1 as well.
  selected->transform().localScale = {0.85f, 0.85f, 1};
  platform::DOScale(selected->transform(), platform::Vec3(1, 1, 1), 0.0f).SetDelay(0.1f);
}

// Store navigation.

void UiManager::OpenShop(float panelPos) {
  PlaySound(SoundName::BottomUIBtnClick);
  MainMenuPages& menu = *scene_.mainMenu;
  menu.MarkStoreTab(panelPos);
  // Asked before HomeButton, because that call takes a hold on the lock itself.
  if (Lock().Covered()) Show(scene_.gameScreen->gameplayPowerupPanel, false);
  HomeButton();
  // Must follow HomeButton, which moves the strip to the home page at 0. In the other order a
  // request for the store page at -2170 would end on the home page.
  menu.MovePageStrip(panelPos);
  menu.AnimateShopScroller(1.0f, 0.4f, 0.4f);
}

void UiManager::OpenShopPowerUpsFromGameplay(float panelPos) {
  PlaySound(SoundName::BottomUIBtnClick);
  MainMenuPages& menu = *scene_.mainMenu;
  menu.MarkStoreTab(panelPos);
  // With the board already covered, HomeButton is skipped and only the strip moves; from the open
  // game it brings up the menu first.
  if (!Lock().Covered()) HomeButton();
  // The bottom bar stays hidden while the way back to the game is shown.
  Show(menu.mainMenuBottomPanel, false);
  scene_.boosterPrompt->Closed();
  Show(menu.backToGameplay, true);
  menu.MovePageStrip(panelPos);
  scene_.store->ShowPowerUpPage();
  menu.AnimateShopScroller(1.0f, 0.0f, 0.5f);
}

// Like OpenShopPowerUpsFromGameplay, but it neither hides the bottom bar nor shows the way back to
// the game, and it leaves the booster prompt alone.
void UiManager::OpenShopPowerUp(float panelPos) {
  PlaySound(SoundName::BottomUIBtnClick);
  MainMenuPages& menu = *scene_.mainMenu;
  menu.MarkStoreTab(panelPos);
  if (!Lock().Covered()) HomeButton();
  menu.MovePageStrip(panelPos);
  scene_.store->ShowPowerUpPage();
  menu.AnimateShopScroller(1.0f, 0.0f, 0.5f);
}

void UiManager::OpenPowerUpPanel(float panelPos) {
  // Moves within the menu only: it makes no sound, takes no hold on the lock and does not show the
  // menu pages.
  scene_.mainMenu->MarkStoreTab(panelPos);
  scene_.mainMenu->MovePageStrip(panelPos);
}

// HUD refresh.

void UiManager::HideForTutorial() {
  if (MainMenuPages* menu = scene_.mainMenu) {
    Show(menu->mainMenuBottomPanel, false);
    Show(menu->menuPanelScroll, false);
    if (menu->gemsText != nullptr && menu->gemsText->transform().parent() != nullptr) {
      menu->gemsText->transform().parent()->gameObject().SetActive(false);
    }
  }
  if (GameScreen* game = scene_.gameScreen) {
    Show(game->powerUpGameplayBtns, false);
    Show(&game->gameObject(), false);
  }
}

void UiManager::LoadSceneAgain() { LoadActiveSceneAgain(); }

int UiManager::CurrentLevel() const { return scene_.lm != nullptr ? scene_.lm->currentLevel : 0; }
void UiManager::StoreLevelReached() {
  if (scene_.lm != nullptr) scene_.lm->StoreLevelReached();
}
void UiManager::StoreStars(float stars, bool perfect) {
  level_writer_link::WriteStarsData(scene_.run.writer, CurrentLevel(), stars);
  if (perfect) level_writer_link::WritePerfectLevel(scene_.run.writer, CurrentLevel());
}
void UiManager::LoadNextLevelAfter(float delay) {
  if (scene_.gm != nullptr) scene_.gm->NextSceneLoad(delay);
}
void UiManager::ApplySkinChoice() {
  if (scene_.gm != nullptr) scene_.gm->ApplySelectedSkinItem();
}
void UiManager::ApplyBackgroundChoice() {
  if (scene_.gm != nullptr) scene_.gm->ApplySelectedBackground();
}

void UiManager::UpdateBoosterUI(BoostersType type) { scene_.gameScreen->UpdateBoosterUI(type); }
void UiManager::UpdatePowerButtonsUI() { scene_.gameScreen->UpdatePowerButtonsUI(); }
void UiManager::UpdateKeysUI() { scene_.mainMenu->UpdateKeysUI(); }
void UiManager::UpdateChestClaimBtn() { scene_.mainMenu->UpdateChestClaimBtn(); }
void UiManager::UpdateProgressBarRewardBox() { scene_.mainMenu->UpdateProgressBarRewardBox(); }
void UiManager::UpdateSpinClaimBtn() { scene_.mainMenu->UpdateSpinClaimBtn(); }
void UiManager::UpdateLevelTextUI() { scene_.gameScreen->UpdateLevelTextUI(LevelManager::CatalogueDone(scene_.run.writer)); }
void UiManager::UpdateGemsUI() { scene_.mainMenu->UpdateGemsUI(); }
void UiManager::UpdateGameplayGemsUI() { scene_.gameScreen->UpdateGameplayGemsUI(); }
void UiManager::SetStatsText() { scene_.mainMenu->SetStatsText(); }

void UiManager::RefreshHud() {
  UpdateGameplayGemsUI();
  for (BoostersType type : {BoostersType::hint, BoostersType::undo, BoostersType::addTube, BoostersType::skipelevel}) {
    UpdateBoosterUI(type);
  }
  UpdatePowerButtonsUI();
  UpdateKeysUI();
  UpdateChestClaimBtn();
  UpdateProgressBarRewardBox();
  UpdateSpinClaimBtn();
}
void UiManager::SetGemValue(int addGem) { scene_.mainMenu->SetGemValue(addGem); }
void UiManager::AddBoosterText(int n) { scene_.gameScreen->AddBoosterText(n); }
void UiManager::SubtractBoosterText(int n) { scene_.gameScreen->SubtractBoosterText(n); }
bool UiManager::CountGems(int amount) {
  MainMenuPages* menu = scene_.mainMenu;
  if (menu == nullptr || menu->tickerCounter == nullptr) return false;
  menu->SetGemValue(amount);
  return true;
}

void UiManager::ShowGemsCredited(int amount) {
  if (GameScreen* screen = scene_.gameScreen) {
    screen->AddBoosterText(amount);
    Show(screen->gemLerp, true);
  }
}

void UiManager::ShowBoosterCredited(BoostersType type, int count, int price, bool paid, bool flying) {
  GameScreen* screen = scene_.gameScreen;
  if (screen == nullptr) return;
  // The floating text sits under the gem count: a purchase shows the gems it cost there (the
  // booster's own count shows the gain).
  if (paid) {
    screen->SubtractBoosterText(-price);
  } else {
    screen->AddBoosterText(count);
  }
  if (platform::GameObject* effect = screen->FlyingEffect(type)) effect->SetActive(flying);
}

void UiManager::DisableRemoveAdButtons() { scene_.mainMenu->DisableRemoveAdButtons(); }
void UiManager::HideRemoveAdPanel() {
  if (scene_.notices != nullptr) Show(scene_.notices->removeAdPanel, false);
}
GameObject* UiManager::FlyingEffect(BoostersType type) {
  return scene_.gameScreen != nullptr ? scene_.gameScreen->FlyingEffect(type) : nullptr;
}
GameObject* UiManager::GemsEffect() { return scene_.gameScreen != nullptr ? scene_.gameScreen->gemLerp : nullptr; }
GameObject* UiManager::GemsBackdrop() { return scene_.gameScreen != nullptr ? scene_.gameScreen->gemLerpBackdrop : nullptr; }

void UiManager::InitUI() {
  UpdateBoosterUI(BoostersType::hint);
  UpdateBoosterUI(BoostersType::undo);
  UpdateBoosterUI(BoostersType::addTube);
  UpdateBoosterUI(BoostersType::skipelevel);
  UpdateKeysUI();
}

// Stuck help.

void UiManager::NoMovesLeftHelp() { scene_.gameScreen->NoMovesLeftHelp(scene_.cm->containerCount, scene_.lm->maxTubesCount); }

void UiManager::EnableAddTubeAlert(bool enable) { scene_.gameScreen->EnableAddTubeAlert(enable); }
void UiManager::EnableNoAddTubeAlert(bool enable) { scene_.gameScreen->EnableNoAddTubeAlert(enable); }

// Other.

void UiManager::AddEvent(std::string_view newString) { platform::ProgressionAnalytics().DesignEvent(newString, 0.0f); }

void UiManager::StartLevelWriter(bool start) { level_writer_link::StartLevelWriter(scene_.run.writer, start); }

// As every call waits the same 0.1 s, the later one wins: GamePlay at 0 s enables at 0.1 s, and
// HomeButton at 0.05 s disables at 0.15 s, leaving the taps off.
platform::Task UiManager::SetTubesTapArea(bool enable) {
  co_await platform::WaitForSeconds{0.1};
  const ContainerManager* cm = scene_.cm;
  if (cm->containerParent == nullptr) co_return;
  for (platform::Transform* child : cm->containerParent->children()) {
    // Children without a collider are passed over.
    if (auto* area = child->gameObject().GetComponent<platform::Collider2D>()) area->SetEnabled(enable);
  }
}
