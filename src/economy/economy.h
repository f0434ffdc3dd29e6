#pragma once
// The economy records: currencies, boosters, ball skins and backgrounds.
//
// Skins and backgrounds are held through shared pointers because a record can be reached from
// two places at once (the active skin is the chosen entry of the skin list; a reward shows the
// skin it unlocked) and a change through one must show through the other. Copying a
// `Commodities` (or a `PlayerInfo`) copies the records themselves, keeping any sharing inside
// the copy, so two copies never alias.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/color_code.h"

enum class CurrencyType : int32_t { gems = 0, keys = 1, spins = 2 };
inline constexpr int kCurrencyTypeCount = 3;

enum class BoostersType : int32_t { skipelevel = 0, undo = 1, hint = 2, addTube = 3 };
inline constexpr int kBoostersTypeCount = 4;

enum class BackgroundType : int32_t {
  BG1 = 0,
  BG2,
  BG3,
  BG4,
  BG5,
  BG6,
  BG7,
  BG8,
  BG9,
  BG10,
  BG11,
  BG12,
  BG13,
  BG14,
  BG15,
  BG16,
  BG17,
  BG18,
};
inline constexpr int kBackgroundTypeCount = 18;

std::string_view CurrencyTypeName(CurrencyType t);
std::string_view BoostersTypeName(BoostersType t);
std::string_view BackgroundTypeName(BackgroundType t);  // "BG1" .. "BG18"

class Currency {
 public:
  Currency() = default;
  // The count is clamped as by SetCount.
  Currency(std::string name, CurrencyType type, int32_t maxCount, int32_t count);

  int32_t Count() const { return count_; }
  // Above maxCount stores maxCount; below 0 stores 0.
  void SetCount(int32_t value);

  std::string name;
  CurrencyType type = CurrencyType::gems;
  int32_t maxCount = 0;

 private:
  int32_t count_ = 0;
};

class Booster {
 public:
  Booster() = default;
  // The count is capped as by SetCount.
  Booster(std::string name, BoostersType type, int32_t maxCount, int32_t count, bool isUnlimited = false);

  int32_t Count() const { return count_; }
  // Above maxCount stores maxCount; there is no lower bound.
  void SetCount(int32_t value);

  std::string name;
  BoostersType type = BoostersType::skipelevel;
  int32_t maxCount = 0;
  bool isUnlimited = false;  // usable without stock; the count is then neither checked nor used

 private:
  int32_t count_ = 0;
};

struct ItemSkin {
  std::string name;
  bool isLocked = true;  // not yet owned
  ShapeType type = ShapeType::CIRCLE;
};

struct Backgorund {
  std::string name;
  bool isLocked = true;
  BackgroundType type = BackgroundType::BG1;
};

struct Commodities {
  std::vector<std::shared_ptr<ItemSkin>> skins;
  std::vector<std::shared_ptr<Backgorund>> backgrounds;

  Commodities() = default;
  Commodities(const Commodities& other);
  Commodities& operator=(const Commodities& other);
  Commodities(Commodities&&) noexcept = default;
  Commodities& operator=(Commodities&&) noexcept = default;

  // The first entry of that type in list order, or nullptr.
  std::shared_ptr<ItemSkin> GetItemSkin(ShapeType type) const;
  std::shared_ptr<Backgorund> GetBackground(BackgroundType type) const;
};

struct GameEconomy {
  std::vector<Currency> currencies;  // one per CurrencyType expected
  Commodities commodities;
  std::vector<Booster> boosters;  // one per BoostersType expected

  // The first entry of that type in list order, or nullptr.
  Currency* GetCurrency(CurrencyType type);
  const Currency* GetCurrency(CurrencyType type) const;
  Booster* GetBooster(BoostersType type);
  const Booster* GetBooster(BoostersType type) const;
};

// One reward offered by the reward panels, chest and gift box; not part of the profile. Exactly
// one kind flag is set. The records it holds are reward descriptions (a currency's type and
// count are the currency and amount granted), shared with whoever handed the reward over.
struct RewardData {
  bool isCurrency = false;
  bool isSkin = false;
  bool isBackground = false;
  bool isBooster = false;
  std::shared_ptr<Currency> currency = std::make_shared<Currency>();
  std::shared_ptr<Booster> booster = std::make_shared<Booster>();
  std::shared_ptr<ItemSkin> skin = std::make_shared<ItemSkin>();            // filled with the skin unlocked
  std::shared_ptr<Backgorund> background = std::make_shared<Backgorund>();  // filled with the background unlocked
};
