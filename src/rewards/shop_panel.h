#pragma once
// The shop's offers and packs: their tuned contents written into the purchase holders and labels,
// and the doubled former price shown beside each offer.
#include <string>
#include <string_view>

#include "platform/scene.h"
#include "platform/ui.h"

class InAppManager;

class ShopPanel : public platform::Component {
 public:
  // The eleven purchase holders.
  InAppManager *specialOffer = nullptr, *jumboOffer = nullptr, *megaOffer = nullptr;
  InAppManager *gems1 = nullptr, *gems2 = nullptr, *gems3 = nullptr, *gems4 = nullptr;
  InAppManager *hint = nullptr, *undo = nullptr, *skip = nullptr, *addTube = nullptr;
  // Their labels.
  platform::Text *specialGems = nullptr, *specialHint = nullptr, *specialUndo = nullptr, *specialSkip = nullptr,
                 *specialAddTube = nullptr;
  platform::Text *jumboGems = nullptr, *jumboHint = nullptr, *jumboUndo = nullptr, *jumboSkip = nullptr, *jumboAddTube = nullptr;
  platform::Text *megaGems = nullptr, *megaHint = nullptr, *megaUndo = nullptr, *megaSkip = nullptr, *megaAddTube = nullptr;
  platform::Text *gemsCount1 = nullptr, *gemsCount2 = nullptr, *gemsCount3 = nullptr, *gemsCount4 = nullptr;
  platform::Text *hintCount = nullptr, *undoCount = nullptr, *skipCount = nullptr, *addTubeCount = nullptr;

  // The real price of each offer and the doubled price beside it.
  platform::Text* megaOfferOrignalTextValue = nullptr;
  platform::Text* jumboOfferOrignalTextValue = nullptr;
  platform::Text* specialOfferOrignalTextValue = nullptr;
  platform::Text* megaOfferDummyTextValue = nullptr;
  platform::Text* jumboOfferDummyTextValue = nullptr;
  platform::Text* specialOfferDummyTextValue = nullptr;

  void Start() override {
    SetConfigValues();
    Check2X();
  }

  // The store's prices arrive after the first show: the doubled prices follow them.
  void Update() override;

  // The tuned contents of the offers and packs into their holders and labels.
  void SetConfigValues();

  // Each offer's doubled-price label shows twice its real price (left as it was when the real
  // price reads as 0 or not at all).
  void Check2X();
  // The characters of `str` found in ".0123456789", in order.
  static std::string GetFloatFromString(std::string_view str);
  // `toSet` shows twice the number `value` reads as, unless that is 0 or unreadable.
  void SetTextValue(platform::Text* toSet, const std::string& value);

 private:
  std::string lastPrices_;
};
