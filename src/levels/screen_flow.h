#pragma once
// The screen changes a panel may ask for, without knowing the screen manager that makes them
// (it implements this). Page positions are x of the page on the main menu's page strip.
#include <cstdint>
#include <string_view>

// The booster a purchase prompt offers.
enum class PowerupType : int32_t { Skip = 0, Undo = 1, Hint = 2, AddTube = 3 };

class ScreenFlow {
 public:
  static constexpr float kHomePagePos = 0.0f;
  static constexpr float kLevelsPagePos = -1085.0f;
  static constexpr float kStorePagePos = -2170.0f;

  virtual ~ScreenFlow() = default;
  virtual void HomeButton() = 0;
  virtual void ResetLevel() = 0;
  virtual void ResetLevelSelectedLevel() = 0;
  virtual void OpenShop(float panelPos) = 0;
  virtual void OpenShopPowerUpsFromGameplay(float panelPos) = 0;
  virtual void OpenGiftPanelBtn() = 0;
  virtual void OpenGiftBoxRewardPanel() = 0;
  virtual void OpenChestPanel() = 0;
  virtual void OpenSpinPanel() = 0;
  virtual void OpenBuyPowerGameplayPanel(PowerupType type) = 0;
  // The stuck help: the alert that fits the board and the stock.
  virtual void NoMovesLeftHelp() = 0;

  // The HUD shows what the profile holds again after a grant.
  virtual void UpdateGameplayGemsUI() = 0;
  virtual void UpdatePowerButtonsUI() = 0;
  virtual void UpdateKeysUI() = 0;
  virtual void UpdateChestClaimBtn() = 0;
  virtual void UpdateProgressBarRewardBox() = 0;
  virtual void UpdateSpinClaimBtn() = 0;

  // A short message over the screen.
  virtual void ShowToast(std::string_view message) = 0;
};
