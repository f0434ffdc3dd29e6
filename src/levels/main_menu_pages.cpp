/*
 * Refreshes the main menu from the player's profile and the stored preferences. The Update methods
 * read current values when called and keep no copy, so a caller must run the matching one after a
 * currency, booster or progress change. Currency amounts come through CurrencyCount, and the
 * chest, gift-box and spin buttons share one pattern: a caption plus an attention animation that
 * runs while something can be claimed. The remaining methods move the page strip and the store
 * scroller.
 */
#include "levels/main_menu_pages.h"

#include "economy/app_constant.h"
#include "economy/player_info.h"
#include "levels/main_menu_bottom_panel.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "presentation/number_counter.h"
#include "rewards/chest_panel.h"
#include "rewards/spin_panel.h"

using namespace panel_widgets;
using platform::GameObject;

int MainMenuPages::CurrencyCount(CurrencyType type) const {
  // A missing profile and a missing currency both count as zero, so the captions can still be
  // written.
  const Currency* c = scene_.profile != nullptr ? scene_.profile->economy.GetCurrency(type) : nullptr;
  return c != nullptr ? c->Count() : 0;
}

void MainMenuPages::ShowPages(bool shown) {
  panel_widgets::Show(mainMenuBottomPanel, shown);
  panel_widgets::Show(menuPanelScroll, shown);
}

GameObject* MainMenuPages::GemsBar() const {
  if (gemsText == nullptr) return nullptr;
  // The bar has no pointer of its own and is found as the parent of the gems text; moving that
  // text in the scene changes what this returns.
  platform::Transform* parent = gemsText->transform().parent();
  return parent != nullptr ? &parent->gameObject() : nullptr;
}

void MainMenuPages::UpdateKeysUI() {
  const ChestPanel* chest = scene_.chest;
  // The key pictures belong to the chest panel; without one, both names are empty.
  const std::string inactive = chest != nullptr ? chest->deActivekey : std::string();
  const std::string active = chest != nullptr ? chest->activekey : std::string();
  const int k = CurrencyCount(CurrencyType::keys);
  for (size_t i = 0; i < menuChesskeyesImages.size(); ++i) {
    // With two keys, icons 0 and 1 get the active picture and the rest the inactive one. Keys
    // beyond the number of icons have no icon to light.
    if (platform::Image* icon = menuChesskeyesImages[i]) icon->sprite = static_cast<int>(i) < k ? active : inactive;
  }
}

void MainMenuPages::UpdateChestClaimBtn() {
  const int keys = CurrencyCount(CurrencyType::keys);
  const bool claim = keys == 3;
  // One key reads "1 Key", while 0 and 2 take the plural.
  SetText(ChestClaimText, claim ? std::string("CLAIM") : std::to_string(keys) + (keys == 1 ? " Key" : " Keys"));
  if (chestBtn != nullptr) SetAttentionAnimation(&chestBtn->gameObject(), claim);
}

void MainMenuPages::UpdateProgressBarRewardBox() {
  const int p = prefs_table::RewardBoxProgress.Get();
  // Progress is stored in percent and the bar fills from 0 to 1: 45 gives a fill of 0.45 and the
  // caption "45%". From 100 on the caption becomes CLAIM.
  if (rewardProgressBar != nullptr) rewardProgressBar->SetFillAmount(static_cast<float>(p) / 100.0f);
  const bool full = p >= 100;
  SetText(rewardProgressText, full ? std::string("CLAIM") : std::to_string(p) + "%");
  if (giftBoxBtn != nullptr) SetAttentionAnimation(&giftBoxBtn->gameObject(), full);
}

void MainMenuPages::UpdateSpinClaimBtn() {
  const bool none = CurrencyCount(CurrencyType::spins) <= 0;
  if (none) {
    // With no spins left the caption shows the time left as it is at this call, so it must be
    // called again for the text to count down.
    SetText(spinClaimText, scene_.spin != nullptr ? scene_.spin->GetSpinTimeLeft() : std::string());
  } else {
    SetText(spinClaimText, "CLAIM");
  }
  if (spinBtn != nullptr) SetAttentionAnimation(&spinBtn->gameObject(), !none);
}

void MainMenuPages::UpdateGemsUI() {
  SetText(gemsText, std::to_string(CurrencyCount(CurrencyType::gems)));
  platform::Log("calling");
}

void MainMenuPages::SetStatsText() {
  SetText(statsLevelText, std::to_string(prefs_table::maxLevelsPlayed.Get()));
  SetText(gemsStatsText, std::to_string(CurrencyCount(CurrencyType::gems)));
  const PlayerInfo* p = scene_.profile;
  const Booster* hint = p != nullptr ? p->economy.GetBooster(BoostersType::hint) : nullptr;
  // The hint booster's unlimited flag decides the caption of all four boosters; the flags of the
  // other three are not read.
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

void MainMenuPages::SetGemValue(int addGem) {
  if (tickerCounter != nullptr) tickerCounter->Value(addGem);
}

void MainMenuPages::DisableRemoveAdButtons() {
  for (platform::Button* b : removeAdButtons) SetInteractable(b, false);
}

void MainMenuPages::StatsAnimation() {
  if (statsPanel == nullptr) return;
  if (auto* anim = statsPanel->GetComponent<platform::Animator>()) anim->SetEnabled(true);
}

void MainMenuPages::MovePageStrip(float panelPos) {
  if (menuPanelScroll == nullptr) return;
  // Any slide under way is ended first, so the strip heads for the newest position only.
  platform::KillTweens(*menuPanelScroll);
  platform::DOLocalMoveX(menuPanelScroll->transform(), panelPos, 0.2f);
}

void MainMenuPages::MarkStoreTab(float panelPos) {
  if (bottomUiButtons == nullptr) return;
  bottomUiButtons->SetActiveButton(kStoreBottomButton);
  // This moves the strip the bottom bar points to, through its own menuPanelScroll field, and not
  // the field of the same name here.
  bottomUiButtons->MovePanelTo(panelPos);
}

void MainMenuPages::AnimateShopScroller(float from, float to, float duration) {
  if (shopScroller == nullptr) return;
  // The jump to the starting position comes first, because the tween runs from wherever the
  // scroller stands.
  shopScroller->SetVerticalNormalizedPosition(from);
  platform::DOVerticalNormalizedPos(*shopScroller, to, duration);
}
