#include "rewards/store_rules.h"

#include <charconv>
#include <cstdint>
#include <system_error>

#include "platform/random.h"

namespace store_rules {

std::optional<int> PageNumber(std::string_view name) {
  // Nine digits reach at most 999,999,999, so the sum below cannot overflow a 32-bit int.
  if (name.empty() || name.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1) return std::nullopt;
  return value;
}

int PriceOf(int gemsChange) {
  if (gemsChange >= 0) return 0;
  // Negating INT32_MIN would overflow, so the largest int stands in for it; -500 simply gives 500.
  return gemsChange == INT32_MIN ? INT32_MAX : -gemsChange;
}

namespace {

template <class Record>
UnlockResult<Record> UnlockOne(const PlayerInfo& player, int price,
                               std::vector<std::shared_ptr<Record>> (PlayerInfo::*locked)(bool) const) {
  UnlockResult<Record> result;
  const Currency* gems = player.GetGems();
  // Gems are checked first, so a player who is short of them gets NotEnoughGems even when nothing
  // is locked.
  if (gems == nullptr || gems->Count() < price) {
    result.outcome = Unlock::NotEnoughGems;
    return result;
  }
  const auto candidates = (player.*locked)(true);
  if (candidates.empty()) {
    result.outcome = Unlock::NothingLocked;
    return result;
  }
  // The list is not empty here, so the range holds at least one valid index.
  const int index = platform::RandomRange(0, static_cast<int>(candidates.size()));
  result.unlocked = candidates[static_cast<size_t>(index)];
  result.unlocked->isLocked = false;
  result.outcome = Unlock::Unlocked;
  return result;
}

}  // namespace

UnlockResult<ItemSkin> UnlockRandomSkin(PlayerInfo& player, int price) {
  return UnlockOne<ItemSkin>(player, price, &PlayerInfo::GetLockedSkins);
}

UnlockResult<Backgorund> UnlockRandomBackground(PlayerInfo& player, int price) {
  return UnlockOne<Backgorund>(player, price, &PlayerInfo::GetLockedBackground);
}

std::string KeepPriceCharacters(std::string_view str) {
  std::string kept;
  for (char c : str) {
    if (c == '.' || (c >= '0' && c <= '9')) kept.push_back(c);
  }
  return kept;
}

std::optional<std::string> DoubledPrice(std::string_view kept) {
  double value = 0;
  const char* end = kept.data() + kept.size();
  const auto [ptr, ec] = std::from_chars(kept.data(), end, value, std::chars_format::fixed);
  // The whole text must be one number: "1.2.3" stops at the second point and gives nullopt, as
  // does an empty text.
  if (ec != std::errc() || ptr != end || value == 0) return std::nullopt;
  char buffer[64];
  const auto printed = std::to_chars(buffer, buffer + sizeof buffer, value * 2);
  if (printed.ec != std::errc()) return std::nullopt;
  return std::string(buffer, printed.ptr);
}

std::optional<std::string> DoubledPriceLabel(std::string_view label) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto isSeparator = [](char c) { return c == '.' || c == ','; };
  size_t first = 0;
  while (first < label.size() && !isDigit(label[first])) ++first;
  if (first == label.size()) return std::nullopt;
  if (first > 0 && isSeparator(label[first - 1])) --first;  // ".5"
  size_t end = first;
  while (end < label.size() && (isDigit(label[end]) || isSeparator(label[end]))) ++end;
  while (end > first && isSeparator(label[end - 1])) --end;  // "5." ends the sentence, not the amount
  const std::string_view amount = label.substr(first, end - first);
  // The decimal point: the last separator, unless three figures follow it.
  const size_t last = amount.find_last_of(".,");
  char decimal = 0;
  size_t decimals = 0;
  if (last != std::string_view::npos && amount.size() - last - 1 != 3) {
    decimal = amount[last];
    decimals = amount.size() - last - 1;
    if (amount.find(decimal) != last) return std::nullopt;  // "1.234.56"
  }
  uint64_t minor = 0;  // the amount in its smallest written unit
  for (const char c : amount) {
    if (!isDigit(c)) continue;  // the decimal point, or a thousands separator
    if (minor > (UINT64_MAX - 9) / 10 / 2) return std::nullopt;
    minor = minor * 10 + static_cast<uint64_t>(c - '0');
  }
  if (minor == 0) return std::nullopt;
  std::string digits = std::to_string(minor * 2);
  if (decimals > 0) {
    if (digits.size() <= decimals) digits.insert(0, decimals - digits.size() + 1, '0');
    digits.insert(digits.size() - decimals, 1, decimal);
  }
  return std::string(label.substr(0, first)) + digits + std::string(label.substr(end));
}

}  // namespace store_rules
