#pragma once
// The screen changes a panel may ask for, without knowing the screen manager that makes them
// (it implements this). Page positions are x of the page on the main menu's page strip.
// The screen manager answers every request: one it leaves out does not build. A scene without
// a screen manager hands its panels nullptr instead.
#include <cstdint>
#include <string_view>

enum class BoostersType : int32_t;
namespace platform {
class GameObject;
}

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
  // The tutorial runs alone: the menu's pages, its gems bar and the game screen are hidden. Once
  // it is over the scene is loaded again.
  virtual void HideForTutorial() = 0;
  virtual void LoadSceneAgain() = 0;

  // The level-complete card's ways on: the level won is the one reached (stored once), and the
  // next level's scene is loaded after `delay` seconds.
  virtual int CurrentLevel() const = 0;
  virtual void StoreLevelReached() = 0;
  // The level's star value (and whether it was played in the least possible moves) is kept.
  virtual void StoreStars(float stars, bool perfect) = 0;
  virtual void LoadNextLevelAfter(float delay) = 0;
  // The store's choice of ball skin or background is shown on the board.
  virtual void ApplySkinChoice() = 0;
  virtual void ApplyBackgroundChoice() = 0;

  // The HUD shows what the profile holds again after a grant.
  virtual void UpdateGemsUI() = 0;
  virtual void UpdateGameplayGemsUI() = 0;
  virtual void UpdateBoosterUI(BoostersType type) = 0;
  // The game screen flashes `n` over its gems (a payment's price, negated).
  virtual void SubtractBoosterText(int n) = 0;
  virtual void UpdatePowerButtonsUI() = 0;
  virtual void UpdateKeysUI() = 0;
  virtual void UpdateChestClaimBtn() = 0;
  virtual void UpdateProgressBarRewardBox() = 0;
  virtual void UpdateSpinClaimBtn() = 0;

  // The crediting helpers' part of the HUD: the main menu's gem counter counts `amount` in
  // (false when the scene has none), the game screen shows gems credited ("+N", the flying
  // gems) and a booster credited (the gems it cost or the count it gained, its flying effect).
  virtual bool CountGems(int amount) = 0;
  virtual void ShowGemsCredited(int amount) = 0;
  virtual void ShowBoosterCredited(BoostersType type, int count, int price, bool paid, bool flying) = 0;

  // The game screen's parts a purchase animates: "+N" floating over the gems, a booster's or the
  // gems' flying effect and the backdrop behind the gem fly-in (nullptr where there is none).
  virtual void AddBoosterText(int n) = 0;
  virtual platform::GameObject* FlyingEffect(BoostersType type) = 0;
  virtual platform::GameObject* GemsEffect() = 0;
  virtual platform::GameObject* GemsBackdrop() = 0;
  // Remove-ads is bought: the remove-ads buttons stop answering and the remove-ads panel closes.
  virtual void DisableRemoveAdButtons() = 0;
  virtual void HideRemoveAdPanel() = 0;

  // A short message over the screen.
  virtual void ShowToast(std::string_view message) = 0;
};
