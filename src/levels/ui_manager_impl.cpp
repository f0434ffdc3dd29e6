/*
 * Gives the UiManager members bodies that do nothing: a call returns at once, reads no argument
 * and changes no state. Calls may therefore come in any order and any number of times without
 * effect on the screen, the sound or the other members. The one member that returns a value,
 * SetTubesTapArea, is a coroutine that finishes without awaiting anything.
 */
#include "levels/ui_manager.h"
#include "solver/buy_powerup_gameplay_panel.h"

void UiManager::Awake() {}
void UiManager::Start() {}
void UiManager::Update() {}
void UiManager::OnDestroy() {}
void UiManager::HomeButton() {}
void UiManager::GamePlay() {}
void UiManager::SetPlayButtonClick() {}
void UiManager::ResetLevel() {}
void UiManager::ResetLevelSelectedLevel() {}
void UiManager::ShowAdOnHomeBtn() {}
void UiManager::OpenPausePanel() {}
void UiManager::ClosePausePanel() {}
void UiManager::BackToGameplayFromPowerup() {}
void UiManager::PlayEndAnimationTrigger() {}
// The pointer is never dereferenced, so null is accepted here just like a live object.
void UiManager::OpenPanel(platform::GameObject*) {}
void UiManager::ClosePanel(platform::GameObject*) {}
void UiManager::OpenLevelsPanel() {}
void UiManager::CoseLevelsPanel() {}
void UiManager::OpenChestPanel() {}
void UiManager::OpenSpinPanel() {}
void UiManager::OpenGiftBoxRewardPanel() {}
void UiManager::OpenGiftPanelBtn() {}
void UiManager::OpenBuyPowerGameplayPanel(PowerupType) {}
void UiManager::CloseBuyPowerGameplayPanel() {}
void UiManager::OpenEULA(bool) {}
void UiManager::AceptEULA(bool) {}
void UiManager::ShowInAppPopUpPanel() {}
// The text is a view and nothing keeps it, so the caller's buffer only has to outlive the call.
void UiManager::ShowToast(std::string_view) {}
void UiManager::StatsAnimation() {}
void UiManager::PlaySimpleButtonClickSound() {}
void UiManager::PlayClosePanelSound() {}
void UiManager::PressBtnAnimationState() {}
void UiManager::OpenShop(float) {}
void UiManager::OpenShopPowerUpsFromGameplay(float) {}
void UiManager::OpenShopPowerUp(float) {}
void UiManager::OpenPowerUpPanel(float) {}
void UiManager::UpdateBoosterUI(BoostersType) {}
void UiManager::UpdatePowerButtonsUI() {}
void UiManager::UpdateKeysUI() {}
void UiManager::UpdateChestClaimBtn() {}
void UiManager::UpdateProgressBarRewardBox() {}
void UiManager::UpdateSpinClaimBtn() {}
void UiManager::UpdateLevelTextUI() {}
void UiManager::UpdateGemsUI() {}
void UiManager::UpdateGameplayGemsUI() {}
void UiManager::SetStatsText() {}
void UiManager::SetGemValue(int) {}
void UiManager::AddBoosterText(int) {}
void UiManager::SubtractBoosterText(int) {}
void UiManager::InitUI() {}
void UiManager::DisableRemoveAdButtons() {}
void UiManager::NoMovesLeftHelp() {}
void UiManager::EnableAddTubeAlert(bool) {}
void UiManager::EnableNoAddTubeAlert(bool) {}
void UiManager::AddEvent(std::string_view) {}
void UiManager::StartLevelWriter(bool) {}
void UiManager::SetAttentionAnimation(platform::GameObject*, bool) {}
// The co_return is what makes this a coroutine: it has the compiler build the Task to return. With
// an empty body the function would run off its end without a return value, which is undefined
// behaviour.
platform::Task UiManager::SetTubesTapArea(bool) { co_return; }
void UiManager::EnterGameScreen() {}
void UiManager::MovePageStrip(float) {}
void UiManager::AnimateShopScroller(float, float, float) {}
