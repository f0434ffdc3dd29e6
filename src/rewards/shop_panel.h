#pragma once
// The shop's offers and packs. For now the doubled former price shown beside each offer.
// NOTE: the purchase holders and their tuned contents (SetConfigValues) come with the purchases.
#include <string>
#include <string_view>

#include "platform/scene.h"
#include "platform/ui.h"

class ShopPanel : public platform::Component {
 public:
  // The real price of each offer and the doubled price beside it.
  platform::Text* megaOfferOrignalTextValue = nullptr;
  platform::Text* jumboOfferOrignalTextValue = nullptr;
  platform::Text* specialOfferOrignalTextValue = nullptr;
  platform::Text* megaOfferDummyTextValue = nullptr;
  platform::Text* jumboOfferDummyTextValue = nullptr;
  platform::Text* specialOfferDummyTextValue = nullptr;

  void Start() override { Check2X(); }

  // Each offer's doubled-price label shows twice its real price (left as it was when the real
  // price reads as 0 or not at all).
  void Check2X();
  // The characters of `str` found in ".0123456789", in order.
  static std::string GetFloatFromString(std::string_view str);
  // `toSet` shows twice the number `value` reads as, unless that is 0 or unreadable.
  void SetTextValue(platform::Text* toSet, const std::string& value);
};
