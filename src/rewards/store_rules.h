#pragma once
// The store's rules without a scene: page names, the random unlock, the doubled offer prices.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/player_info.h"

namespace store_rules {

// The gem change of a random skin unlock when the scene sets none (a price is negative).
inline constexpr int kDefaultRandomSkinGemsChange = -500;

// The 1-based number a store page is named with ("1", "2", ...): decimal digits only, at least 1.
// nullopt for any other name.
std::optional<int> PageNumber(std::string_view name);

// The price of a gem change that is meant to be a price (a negative number); 0 for a change that
// would give gems.
int PriceOf(int gemsChange);

// The outcome of a random unlock.
enum class Unlock { NotEnoughGems, NothingLocked, Unlocked };

template <class Record>
struct UnlockResult {
  Unlock outcome = Unlock::NothingLocked;
  std::shared_ptr<Record> unlocked;  // the profile's own record, when one was unlocked
};

// A random unlock: sent away when the gems are below the price, nothing when nothing is locked,
// else one locked entry chosen uniformly (random integer from 0 to the count exclusive) becomes
// owned. The gems are not changed here: the caller charges through the HUD counter.
UnlockResult<ItemSkin> UnlockRandomSkin(PlayerInfo& player, int price);
UnlockResult<Backgorund> UnlockRandomBackground(PlayerInfo& player, int price);

// The characters of `str` found in ".0123456789", in order (currency signs, spaces and commas
// dropped).
std::string KeepPriceCharacters(std::string_view str);
// Twice the decimal number of a kept price text in its shortest decimal form; nullopt when the
// text does not parse as a whole (then it counts as 0) or is 0.
std::optional<std::string> DoubledPrice(std::string_view kept);
// A price label with its amount doubled and the rest kept as written: "$1.99" -> "$3.98",
// "1,99 €" -> "3,98 €", "¥1,200" -> "¥2400". A separator with one or two figures after it is the
// decimal point (the result keeps as many decimals), one with three groups thousands. nullopt for
// a label without an amount, an amount of 0, or separators that contradict each other.
std::optional<std::string> DoubledPriceLabel(std::string_view label);

}  // namespace store_rules
