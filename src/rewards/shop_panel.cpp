#include "rewards/shop_panel.h"

#include <optional>

#include "purchases/in_app_manager.h"
#include "rewards/store_rules.h"
#include "services/remote_data_holder.h"

namespace {

// One pack: its holder's amount (through `field`) and "x" + the number on its label.
void FillPack(InAppManager* holder, int InAppManager::*field, platform::Text* label, int value) {
  // Holder and label are checked separately, so a pack that lacks one still gets the other filled.
  if (holder != nullptr) holder->*field = value;
  if (label != nullptr) label->text = "x" + std::to_string(value);
}

}  // namespace

void ShopPanel::SetConfigValues() {
  FillOffer(specialOffer, {specialGems, specialHint, specialUndo, specialSkip, specialAddTube}, SpecialOfferContents());
  FillOffer(jumboOffer, {jumboGems, jumboHint, jumboUndo, jumboSkip, jumboAddTube}, JumboOfferContents());
  FillOffer(megaOffer, {megaGems, megaHint, megaUndo, megaSkip, megaAddTube}, MegaOfferContents());
  const auto r = CurrentRemoteData();
  FillPack(gems1, &InAppManager::gems, gemsCount1, r->fistOfGems);
  FillPack(gems2, &InAppManager::gems, gemsCount2, r->potOfGems);
  FillPack(gems3, &InAppManager::gems, gemsCount3, r->sackOfGems);
  FillPack(gems4, &InAppManager::gems, gemsCount4, r->chestOfGems);
  FillPack(hint, &InAppManager::hint, hintCount, r->hint_shop);
  FillPack(undo, &InAppManager::undo, undoCount, r->undo_shop);
  FillPack(skip, &InAppManager::skipLevel, skipCount, r->skipLevel_shop);
  FillPack(addTube, &InAppManager::addTube, addTubeCount, r->addTube_shop);
}

void ShopPanel::Update() {
  std::string prices;
  for (const platform::Text* t : {megaOfferOrignalTextValue, jumboOfferOrignalTextValue, specialOfferOrignalTextValue}) {
    // The bar keeps the texts apart: without it "1" and "23" would join to the same string as "12"
    // and "3", and that change would go unnoticed.
    if (t != nullptr) prices += t->text + "|";
  }
  // lastPrices_ starts empty, so the first frame with a price label set doubles the prices once
  // more after Start.
  if (prices == lastPrices_) return;
  lastPrices_ = std::move(prices);
  Check2X();
}

void ShopPanel::Check2X() {
  const struct {
    platform::Text* real;
    platform::Text* doubled;
  } offers[] = {{megaOfferOrignalTextValue, megaOfferDummyTextValue},
                {jumboOfferOrignalTextValue, jumboOfferDummyTextValue},
                {specialOfferOrignalTextValue, specialOfferDummyTextValue}};
  // The former price reads as a price: the real label's currency and decimal point kept.
  for (const auto& offer : offers) {
    if (offer.real == nullptr || offer.doubled == nullptr) continue;
    if (const std::optional<std::string> doubled = store_rules::DoubledPriceLabel(offer.real->text))
      offer.doubled->text = *doubled;
  }
}

std::string ShopPanel::GetFloatFromString(std::string_view str) { return store_rules::KeepPriceCharacters(str); }

void ShopPanel::SetTextValue(platform::Text* toSet, const std::string& value) {
  // A label reading "$4.99" arrives here as "4.99" and becomes "9.98".
  const std::optional<std::string> doubled = store_rules::DoubledPrice(value);
  if (doubled.has_value() && toSet != nullptr) toSet->text = *doubled;
}
