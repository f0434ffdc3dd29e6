#include "rewards/shop_panel.h"

#include <optional>

#include "rewards/store_rules.h"

void ShopPanel::Check2X() {
  const struct {
    platform::Text* real;
    platform::Text* doubled;
  } offers[] = {{megaOfferOrignalTextValue, megaOfferDummyTextValue},
                {jumboOfferOrignalTextValue, jumboOfferDummyTextValue},
                {specialOfferOrignalTextValue, specialOfferDummyTextValue}};
  for (const auto& offer : offers) {
    if (offer.real != nullptr) SetTextValue(offer.doubled, GetFloatFromString(offer.real->text));
  }
}

std::string ShopPanel::GetFloatFromString(std::string_view str) { return store_rules::KeepPriceCharacters(str); }

void ShopPanel::SetTextValue(platform::Text* toSet, const std::string& value) {
  const std::optional<std::string> doubled = store_rules::DoubledPrice(value);
  if (doubled.has_value() && toSet != nullptr) toSet->text = *doubled;
}
