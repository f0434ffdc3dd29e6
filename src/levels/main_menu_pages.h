#pragma once
// The main menu: the page strip (home, levels entry, store page), the bottom bar, the gems bar
// with its animated counter, the chest / spin / gift-box buttons and the statistics.
#include <vector>

#include "economy/economy.h"
#include "flow/scene_panel.h"

class MainMenuBottomPanel;
class NumberCounter;

class MainMenuPages : public ScenePanel {
 public:
  platform::GameObject* menuPanelScroll = nullptr;
  platform::GameObject* mainMenuBottomPanel = nullptr;
  MainMenuBottomPanel* bottomUiButtons = nullptr;
  platform::Text* gemsText = nullptr;  // its parent is the gems bar
  platform::Text* coinText = nullptr;
  NumberCounter* tickerCounter = nullptr;
  // The spin, gift-box and chest buttons each sit under an object with an attention Animator.
  platform::Button* spinBtn = nullptr;
  platform::Button* giftBoxBtn = nullptr;
  platform::Button* chestBtn = nullptr;
  platform::Text* spinClaimText = nullptr;
  platform::Text* ChestClaimText = nullptr;
  platform::Text* rewardProgressText = nullptr;
  platform::Image* rewardProgressBar = nullptr;
  std::vector<platform::Image*> menuChesskeyesImages;
  std::vector<platform::Button*> removeAdButtons;
  platform::GameObject* statsPanel = nullptr;
  platform::Text* statsLevelText = nullptr;
  platform::Text* gemsStatsText = nullptr;
  platform::Text* hintText = nullptr;
  platform::Text* undoText = nullptr;
  platform::Text* skipLeveText = nullptr;
  platform::Text* AddTubeText = nullptr;
  platform::Button* mainMenuHomeBtn = nullptr;
  platform::Button* shopBtn = nullptr;
  platform::Button* storeBtn = nullptr;
  platform::Button* powerUpPanelBtn = nullptr;
  platform::GameObject* backToGameplay = nullptr;  // the way back to the game from the store page
  platform::ScrollRect* shopScroller = nullptr;

  static constexpr int kStoreBottomButton = 4;

  bool Shown() const { return menuPanelScroll != nullptr && menuPanelScroll->activeSelf(); }
  // The page strip and the bottom bar shown or hidden together.
  void ShowPages(bool shown);
  platform::GameObject* GemsBar() const;

  void UpdateKeysUI();
  void UpdateChestClaimBtn();
  void UpdateProgressBarRewardBox();
  void UpdateSpinClaimBtn();
  void UpdateGemsUI();
  void SetStatsText();
  void SetGemValue(int addGem);
  void DisableRemoveAdButtons();
  void StatsAnimation();

  void MovePageStrip(float panelPos);
  // The bottom bar's store button marked and the bar's strip moved to panelPos.
  void MarkStoreTab(float panelPos);
  void AnimateShopScroller(float from, float to, float duration);

 private:
  int CurrencyCount(CurrencyType type) const;
};
