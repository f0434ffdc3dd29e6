#pragma once
// The screen changes a panel may ask for, without knowing the screen manager that makes them
// (it implements this). Page positions are x of the page on the main menu's page strip.
// Every request does nothing unless overridden, so a scene without a screen manager (a tool's,
// a test's) ignores what its panels ask.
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
  virtual void HomeButton() {}
  virtual void ResetLevel() {}
  virtual void ResetLevelSelectedLevel() {}
  virtual void OpenShop(float /*panelPos*/) {}
  virtual void OpenShopPowerUpsFromGameplay(float /*panelPos*/) {}
  virtual void OpenGiftPanelBtn() {}
  virtual void OpenGiftBoxRewardPanel() {}
  virtual void OpenChestPanel() {}
  virtual void OpenSpinPanel() {}
  virtual void OpenBuyPowerGameplayPanel(PowerupType /*type*/) {}
  // The stuck help: the alert that fits the board and the stock.
  virtual void NoMovesLeftHelp() {}
  // The tutorial runs alone: the menu's pages, its gems bar and the game screen are hidden. Once
  // it is over the scene is loaded again.
  virtual void HideForTutorial() {}
  virtual void LoadSceneAgain() {}

  // The level-complete card's ways on: the level won is the one reached (stored once), and the
  // next level's scene is loaded after `delay` seconds.
  virtual int CurrentLevel() const { return 0; }
  virtual void StoreLevelReached() {}
  // The level's star value (and whether it was played in the least possible moves) is kept.
  virtual void StoreStars(float /*stars*/, bool /*perfect*/) {}
  virtual void LoadNextLevelAfter(float /*delay*/) {}
  // The store's choice of ball skin or background is shown on the board.
  virtual void ApplySkinChoice() {}
  virtual void ApplyBackgroundChoice() {}

  // The HUD shows what the profile holds again after a grant.
  virtual void UpdateGemsUI() {}
  virtual void UpdateGameplayGemsUI() {}
  virtual void UpdateBoosterUI(BoostersType /*type*/) {}
  // The game screen flashes `n` over its gems (a payment's price, negated).
  virtual void SubtractBoosterText(int /*n*/) {}
  virtual void UpdatePowerButtonsUI() {}
  virtual void UpdateKeysUI() {}
  virtual void UpdateChestClaimBtn() {}
  virtual void UpdateProgressBarRewardBox() {}
  virtual void UpdateSpinClaimBtn() {}

  // The crediting helpers' part of the HUD: the main menu's gem counter counts `amount` in
  // (false when the scene has none), the game screen shows gems credited ("+N", the flying
  // gems) and a booster credited (the gems it cost or the count it gained, its flying effect).
  virtual bool CountGems(int /*amount*/) { return false; }
  virtual void ShowGemsCredited(int /*amount*/) {}
  virtual void ShowBoosterCredited(BoostersType /*type*/, int /*count*/, int /*price*/, bool /*paid*/, bool /*flying*/) {}

  // The game screen's parts a purchase animates: "+N" floating over the gems, a booster's or the
  // gems' flying effect and the backdrop behind the gem fly-in (nullptr where there is none).
  virtual void AddBoosterText(int /*n*/) {}
  virtual platform::GameObject* FlyingEffect(BoostersType /*type*/) { return nullptr; }
  virtual platform::GameObject* GemsEffect() { return nullptr; }
  virtual platform::GameObject* GemsBackdrop() { return nullptr; }
  // Remove-ads is bought: the remove-ads buttons stop answering and the remove-ads panel closes.
  virtual void DisableRemoveAdButtons() {}
  virtual void HideRemoveAdPanel() {}

  // A short message over the screen.
  virtual void ShowToast(std::string_view /*message*/) {}
};
