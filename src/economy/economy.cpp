#include "economy/economy.h"

#include <array>
#include <map>
#include <utility>

namespace {

constexpr std::array<std::string_view, kCurrencyTypeCount> kCurrencyNames = {"gems", "keys", "spins"};
constexpr std::array<std::string_view, kBoostersTypeCount> kBoosterNames = {"skipelevel", "undo", "hint", "addTube"};
constexpr std::array<std::string_view, kBackgroundTypeCount> kBackgroundNames = {"BG1",  "BG2",  "BG3",  "BG4",  "BG5",  "BG6",
                                                                                 "BG7",  "BG8",  "BG9",  "BG10", "BG11", "BG12",
                                                                                 "BG13", "BG14", "BG15", "BG16", "BG17", "BG18"};

// A value outside the table gives "?" instead of reading past it: with three currencies, 2 gives
// "spins" and 3 gives "?".
template <class T, size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, T value) {
  const auto i = static_cast<int32_t>(value);
  if (i < 0 || static_cast<size_t>(i) >= N) return "?";
  return names[static_cast<size_t>(i)];
}

// Copies the records of `from`, each distinct record once, so that sharing inside the list is
// kept and nothing is shared with the source.
template <class T>
std::vector<std::shared_ptr<T>> DeepCopy(const std::vector<std::shared_ptr<T>>& from) {
  std::vector<std::shared_ptr<T>> out;
  out.reserve(from.size());
  std::map<const T*, std::shared_ptr<T>> copies;
  for (const auto& p : from) {
    // Null entries are kept, so each copy has the same position as its source; the profile's copy
    // constructor matches records by position.
    if (!p) {
      out.push_back(nullptr);
      continue;
    }
    // The look-up inserts an empty pointer the first time a record is met, and the next line fills
    // it. A list A, A, B becomes A', A', B', with the first two still one record.
    auto& copy = copies[p.get()];
    if (!copy) copy = std::make_shared<T>(*p);
    out.push_back(copy);
  }
  return out;
}

// The return type follows the list, so a const list yields a const pointer. The pointer leads into
// the vector and is invalid once the vector reallocates.
template <class List, class Type>
auto FirstOfType(List& list, Type type) -> decltype(&list.front()) {
  for (auto& entry : list) {
    if (entry.type == type) return &entry;
  }
  return nullptr;
}

template <class T, class Type>
std::shared_ptr<T> FirstSharedOfType(const std::vector<std::shared_ptr<T>>& list, Type type) {
  for (const auto& entry : list) {
    if (entry && entry->type == type) return entry;
  }
  return nullptr;
}

}  // namespace

std::string_view CurrencyTypeName(CurrencyType t) { return NameOf(kCurrencyNames, t); }
std::string_view BoostersTypeName(BoostersType t) { return NameOf(kBoosterNames, t); }
std::string_view BackgroundTypeName(BackgroundType t) { return NameOf(kBackgroundNames, t); }

// The body runs after maxCount is set, which SetCount needs for its limit.
Currency::Currency(std::string name_, CurrencyType type_, int32_t maxCount_, int32_t count)
    : name(std::move(name_)), type(type_), maxCount(maxCount_) {
  SetCount(count);
}

void Currency::SetCount(int32_t value) {
  // The lower bound is applied last, so 0 wins even over a negative maxCount. With a maxCount of
  // 3, 5 stores 3 and -1 stores 0; a default-built Currency has a maxCount of 0 and stores 0 until
  // that is raised.
  if (value > maxCount) value = maxCount;
  if (value < 0) value = 0;
  count_ = value;
}

Booster::Booster(std::string name_, BoostersType type_, int32_t maxCount_, int32_t count, bool isUnlimited_)
    : name(std::move(name_)), type(type_), maxCount(maxCount_), isUnlimited(isUnlimited_) {
  SetCount(count);
}

// A negative value passes through unchanged, unlike in Currency.
void Booster::SetCount(int32_t value) { count_ = value > maxCount ? maxCount : value; }

Commodities::Commodities(const Commodities& other) : skins(DeepCopy(other.skins)), backgrounds(DeepCopy(other.backgrounds)) {}

Commodities& Commodities::operator=(const Commodities& other) {
  // Self-assignment keeps the existing records, so pointers held elsewhere still reach them.
  if (this != &other) {
    skins = DeepCopy(other.skins);
    backgrounds = DeepCopy(other.backgrounds);
  }
  return *this;
}

std::shared_ptr<ItemSkin> Commodities::GetItemSkin(ShapeType type) const { return FirstSharedOfType(skins, type); }

std::shared_ptr<Backgorund> Commodities::GetBackground(BackgroundType type) const { return FirstSharedOfType(backgrounds, type); }

Currency* GameEconomy::GetCurrency(CurrencyType type) { return FirstOfType(currencies, type); }
const Currency* GameEconomy::GetCurrency(CurrencyType type) const { return FirstOfType(currencies, type); }
Booster* GameEconomy::GetBooster(BoostersType type) { return FirstOfType(boosters, type); }
const Booster* GameEconomy::GetBooster(BoostersType type) const { return FirstOfType(boosters, type); }
