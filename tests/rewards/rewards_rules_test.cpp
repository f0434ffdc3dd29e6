// The store's rules, the reward grant and the gift box prize, without a scene.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "economy/player_info.h"
#include "platform/log.h"
#include "platform/random.h"
#include "rewards/claim_rewardpanel.h"
#include "rewards/gift_box_panel.h"
#include "rewards/shop_panel.h"
#include "rewards/store_rules.h"
#include "platform/scene.h"

namespace {

// A profile whose skins and backgrounds are all owned except the listed counts (from the end).
PlayerInfo ProfileWith(int gems, int lockedSkins, int lockedBackgrounds) {
  PlayerInfo p = InitialPlayerInfo();
  p.GetGems()->SetCount(gems);
  auto& skins = p.economy.commodities.skins;
  // Adding on the left avoids an unsigned subtraction that would wrap if more were asked for than
  // exist. With 10 skins and 3 locked, indexes 7, 8 and 9 satisfy i + 3 >= 10; with 0 locked none
  // does.
  for (size_t i = 0; i < skins.size(); ++i) skins[i]->isLocked = i + static_cast<size_t>(lockedSkins) >= skins.size();
  auto& bgs = p.economy.commodities.backgrounds;
  for (size_t i = 0; i < bgs.size(); ++i) bgs[i]->isLocked = i + static_cast<size_t>(lockedBackgrounds) >= bgs.size();
  return p;
}

TEST(StoreRules, PageNamesAreOneBasedDecimalNumbers) {
  const struct {
    const char* name;
    std::optional<int> number;
  } cases[] = {{"1", 1},
               {"4", 4},
               {"12", 12},
               {"0", std::nullopt},
               {"", std::nullopt},
               {"-1", std::nullopt},
               {"2a", std::nullopt},
               {"Page2", std::nullopt},
               {" 3", std::nullopt},
               {"99999999999", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(store_rules::PageNumber(c.name), c.number) << '"' << c.name << '"';
}

TEST(StoreRules, DoubledOfferPriceKeepsDigitsAndPoints) {
  const struct {
    const char* label;
    std::optional<std::string> doubled;
  } cases[] = {{"$1.99", "3.98"},          {"Rs 120", "240"},    {"1,99 \xE2\x82\xAC", "398"},
               {"1.234.56", std::nullopt}, {"", std::nullopt},   {"FREE", std::nullopt},
               {"$0.00", std::nullopt},    {"US$ 4.49", "8.98"}, {".5", "1"}};
  for (const auto& c : cases) {
    EXPECT_EQ(store_rules::DoubledPrice(store_rules::KeepPriceCharacters(c.label)), c.doubled) << c.label;
  }
}

TEST(StoreRules, DoubledPriceLabelKeepsTheCurrencyAndTheDecimalPoint) {
  const struct {
    const char* label;
    std::optional<std::string> doubled;
  } cases[] = {{"$1.99", "$3.98"},
               {"1,99 \xE2\x82\xAC", "3,98 \xE2\x82\xAC"},
               {"US$ 4.49", "US$ 8.98"},
               {"Rs 120", "Rs 240"},
               {"\xC2\xA5"
                "1,200",
                "\xC2\xA5"
                "2400"},
               {"$1,299.50", "$2599.00"},
               {"0.05 BTC", "0.10 BTC"},
               {".5", "1.0"},
               {"5.", "10."},
               {"1.234.56", std::nullopt},
               {"$0.00", std::nullopt},
               {"FREE", std::nullopt},
               {"", std::nullopt},
               {"99999999999999999999", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(store_rules::DoubledPriceLabel(c.label), c.doubled) << c.label;
}

TEST(StoreRules, RandomSkinUnlockGatesOnThePriceItself) {
  // A fixed seed makes the random picks the same on each run.
  platform::SetRandomSeed(7);
  const struct {
    int gems, price, locked;
    store_rules::Unlock outcome;
  } cases[] = {
      {499, 500, 5, store_rules::Unlock::NotEnoughGems},
      {500, 500, 5, store_rules::Unlock::Unlocked},
      // A price above 500 must not let 600 gems through (the balance would go below zero).
      {600, 800, 5, store_rules::Unlock::NotEnoughGems},
      {800, 800, 5, store_rules::Unlock::Unlocked},
      {5000, 500, 0, store_rules::Unlock::NothingLocked},
  };
  for (const auto& c : cases) {
    PlayerInfo p = ProfileWith(c.gems, c.locked, 0);
    const auto result = store_rules::UnlockRandomSkin(p, c.price);
    EXPECT_EQ(result.outcome, c.outcome) << c.gems << " gems, price " << c.price;
    EXPECT_EQ(p.GetGems()->Count(), c.gems) << "the rule never charges: the HUD counter does";
    const int unlocked = result.outcome == store_rules::Unlock::Unlocked ? 1 : 0;
    // The locked count is compared in the refused cases too, so a refusal that still unlocked
    // something would show up here.
    EXPECT_EQ(static_cast<int>(p.GetLockedSkins(true).size()), c.locked - unlocked);
    if (unlocked == 1) {
      EXPECT_FALSE(result.unlocked->isLocked);
      // This compares pointers: the result has to be the record inside the profile, since
      // unlocking a copy would leave the player without the skin.
      EXPECT_EQ(result.unlocked, p.economy.commodities.GetItemSkin(result.unlocked->type)) << "the profile's own record";
    }
  }
  EXPECT_EQ(store_rules::PriceOf(-500), 500);
  // A price is the negated amount, and INT_MIN has no positive counterpart in an int, so it
  // becomes INT_MAX. A positive amount, as in the next check, is no charge and gives 0.
  EXPECT_EQ(store_rules::PriceOf(INT_MIN), INT_MAX);
  EXPECT_EQ(store_rules::PriceOf(20), 0);
}

TEST(StoreRules, TheOnlyLockedEntryIsAlwaysTheOnePicked) {
  // With a single candidate the seed must not matter; twenty seeds would expose a pick that ranges
  // over unlocked entries or runs past the end of the list.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    platform::SetRandomSeed(seed);
    PlayerInfo p = ProfileWith(1000, 1, 1);
    EXPECT_EQ(store_rules::UnlockRandomSkin(p, 500).unlocked, p.economy.commodities.skins.back());
    EXPECT_EQ(store_rules::UnlockRandomBackground(p, 250).unlocked, p.economy.commodities.backgrounds.back());
  }
  // The background gate: 249 of 250 is not enough, 250 is.
  PlayerInfo poor = ProfileWith(249, 0, 3);
  EXPECT_EQ(store_rules::UnlockRandomBackground(poor, 250).outcome, store_rules::Unlock::NotEnoughGems);
  poor.GetGems()->SetCount(250);
  EXPECT_EQ(store_rules::UnlockRandomBackground(poor, 250).outcome, store_rules::Unlock::Unlocked);
}

// The record's own maximum is INT_MAX so that it does not cut the count; what clamps a grant in
// these tests is the maximum in the profile.
RewardData CurrencyReward(CurrencyType type, int count) {
  RewardData r;
  r.isCurrency = true;
  r.currency = std::make_shared<Currency>("", type, INT_MAX, count);
  return r;
}

RewardData BoosterReward(BoostersType type, int count) {
  RewardData r;
  r.isBooster = true;
  r.booster = std::make_shared<Booster>("", type, INT_MAX, count);
  return r;
}

TEST(ClaimReward, GrantsByKindInTheFlagOrder) {
  using G = ClaimRewardpanel::Granted;
  platform::SetRandomSeed(3);
  {  // Keys at their maximum stay there.
    PlayerInfo p = ProfileWith(0, 0, 0);
    p.GetKeys()->SetCount(p.GetKeys()->maxCount);
    RewardData r = CurrencyReward(CurrencyType::keys, 1);
    EXPECT_EQ(ClaimRewardpanel::Grant(p, r), G::Currency);
    EXPECT_EQ(p.GetKeys()->Count(), p.GetKeys()->maxCount);
  }
  {  // A huge gem reward clamps, it never wraps.
    PlayerInfo p = ProfileWith(99000, 0, 0);
    RewardData r = CurrencyReward(CurrencyType::gems, INT_MAX);
    EXPECT_EQ(ClaimRewardpanel::Grant(p, r), G::Currency);
    EXPECT_EQ(p.GetGems()->Count(), p.GetGems()->maxCount);
  }
  {  // The one locked skin is unlocked and recorded in the reward.
    PlayerInfo p = ProfileWith(0, 1, 0);
    RewardData r;
    r.isSkin = true;
    r.isCurrency = false;
    EXPECT_EQ(ClaimRewardpanel::Grant(p, r), G::Skin);
    EXPECT_TRUE(p.GetLockedSkins(true).empty());
    // Grant takes the reward by reference and fills in the skin it picked, so the caller can learn
    // which one was unlocked.
    EXPECT_EQ(r.skin, p.economy.commodities.skins.back());
  }
  {  // Nothing left to unlock: 100 of the reward's currency.
    PlayerInfo p = ProfileWith(10, 0, 0);
    RewardData r;
    r.isBackground = true;
    // A default reward already has a currency record, so only its type is set. isCurrency stays
    // off, because the record serves here only as the fallback: 10 gems plus 100 make 110.
    r.currency->type = CurrencyType::gems;
    EXPECT_EQ(ClaimRewardpanel::Grant(p, r), G::Fallback);
    EXPECT_EQ(p.GetGems()->Count(), 110);
  }
  {  // Currency wins over the other flags.
    // Three skins are locked, so the skin flag could be honoured; that all three stay locked shows
    // that one grant acts on one flag only.
    PlayerInfo p = ProfileWith(0, 3, 0);
    RewardData r = CurrencyReward(CurrencyType::gems, 5);
    r.isSkin = true;
    EXPECT_EQ(ClaimRewardpanel::Grant(p, r), G::Currency);
    EXPECT_EQ(p.GetLockedSkins(true).size(), 3u);
  }
  {  // Hints at maximum - 1 plus 2 end at the maximum.
    PlayerInfo p = ProfileWith(0, 0, 0);
    // This points into the profile, so the count read after Grant is the granted one. One below
    // the maximum plus 2 would overshoot by 1.
    Booster* hints = p.economy.GetBooster(BoostersType::hint);
    hints->SetCount(hints->maxCount - 1);
    RewardData r = BoosterReward(BoostersType::hint, 2);
    EXPECT_EQ(ClaimRewardpanel::Grant(p, r), G::Booster);
    EXPECT_EQ(hints->Count(), hints->maxCount);
  }
  {  // No flag: nothing.
    PlayerInfo p = ProfileWith(10, 0, 0);
    RewardData r;
    EXPECT_EQ(ClaimRewardpanel::Grant(p, r), G::Nothing);
    EXPECT_EQ(p.GetGems()->Count(), 10);
  }
}

TEST(ClaimReward, MissingRecordsAreLoggedAndGrantNothing) {
  using G = ClaimRewardpanel::Granted;
  // The log is shared by the whole process; without clearing it, a line from an earlier test could
  // satisfy the checks below.
  platform::ClearLogLines();
  PlayerInfo p = ProfileWith(10, 0, 0);
  RewardData noCurrency;
  noCurrency.isCurrency = true;
  noCurrency.currency = nullptr;
  EXPECT_EQ(ClaimRewardpanel::Grant(p, noCurrency), G::Failed);
  EXPECT_TRUE(platform::LogContains("Reward has no currency record"));

  RewardData fallbackWithout;  // a skin reward with nothing locked and no fallback currency
  fallbackWithout.isSkin = true;
  fallbackWithout.currency = nullptr;
  EXPECT_EQ(ClaimRewardpanel::Grant(p, fallbackWithout), G::Failed);

  PlayerInfo noKeys = ProfileWith(10, 0, 0);
  // This relies on the keys being the second currency of the initial profile; in another order the
  // test would remove the wrong record and the expected log line would not appear.
  noKeys.economy.currencies.erase(noKeys.economy.currencies.begin() + 1);
  RewardData keys = CurrencyReward(CurrencyType::keys, 1);
  EXPECT_EQ(ClaimRewardpanel::Grant(noKeys, keys), G::Failed);
  EXPECT_TRUE(platform::LogContains("Reward currency missing from the profile: keys"));

  RewardData noBooster;
  noBooster.isBooster = true;
  noBooster.booster = nullptr;
  EXPECT_EQ(ClaimRewardpanel::Grant(p, noBooster), G::Failed);
  // One check covers the three failed grants made on p, as the missing-keys case used a profile of
  // its own.
  EXPECT_EQ(p.GetGems()->Count(), 10);
}

TEST(ClaimReward, CopiesOwnTheirRecords) {
  RewardData original = CurrencyReward(CurrencyType::gems, 30);
  const RewardData copy = ClaimRewardpanel::Copy(original);
  // The original is changed after the copy was made. A copy that shared the currency pointer would
  // read 5 here instead of 30.
  original.currency->SetCount(5);
  original.skin->type = ShapeType::STAR;
  EXPECT_EQ(copy.currency->Count(), 30);
  EXPECT_NE(copy.skin, original.skin);
  EXPECT_TRUE(copy.isCurrency);
}

TEST(GiftBox, GemPrizeIsComputedInSixtyFourBitsAndClamped) {
  const struct {
    int32_t levelUpGems, fill, max, prize;
  } cases[] = {
      {50, 10, 99999, 250}, {50, 3, 99999, 75}, {INT32_MAX, INT32_MAX, 99999, 99999}, {INT32_MAX, 2, INT32_MAX, INT32_MAX},
      {-50, 10, 99999, 0},  {50, 10, 100, 100}, {INT32_MIN, INT32_MAX, 500, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(GiftBoxPanel::GemPrize(c.levelUpGems, c.fill, c.max), c.prize) << c.levelUpGems << " x " << c.fill;
  }
}

TEST(GiftBox, PrizeEntryFollowsTheLockedSkinsAndAShortListGivesNone) {
  RewardData skin;
  skin.isSkin = true;
  std::vector<RewardData> both = {skin, CurrencyReward(CurrencyType::gems, 0)};
  // The helper's INT_MAX limit is replaced because the prize is clamped to a maximum.
  both[1].currency->maxCount = 99999;
  // Entry 0 is the skin and entry 1 the gems. The result points into the list passed in, so it is
  // valid only while that list exists and is not resized.
  EXPECT_EQ(GiftBoxPanel::ChoosePrize(both, true, 50, 10), &both[0]);
  const RewardData* gems = GiftBoxPanel::ChoosePrize(both, false, 50, 10);
  ASSERT_EQ(gems, &both[1]);
  // The chosen entry started at 0 gems; choosing it also stores the computed amount, 50 x 10 / 2 =
  // 250.
  EXPECT_EQ(gems->currency->Count(), 250);

  platform::ClearLogLines();
  std::vector<RewardData> one = {skin};
  EXPECT_EQ(GiftBoxPanel::ChoosePrize(one, false, 50, 10), nullptr);
  EXPECT_TRUE(platform::LogContains("Gift box has no prize entry 1"));
  std::vector<RewardData> none;
  // Here entry 0 is wanted and absent, so both positions are checked against the length of the
  // list.
  EXPECT_EQ(GiftBoxPanel::ChoosePrize(none, true, 50, 10), nullptr);
}

}  // namespace

namespace {

TEST(ShopPanelTest, DoubledPricesFollowTheRealPriceLabels) {
  platform::Engine engine;
  platform::GameObject* o = platform::CreateGameObject("Shop");
  auto* shop = o->AddComponent<ShopPanel>();
  const auto label = [o](const char* name, const char* text) {
    platform::Text* t = platform::CreateGameObject(name, &o->transform())->AddComponent<platform::Text>();
    t->text = text;
    return t;
  };
  shop->megaOfferOrignalTextValue = label("MegaReal", "$1.99");
  shop->megaOfferDummyTextValue = label("MegaDummy", "old");
  shop->jumboOfferOrignalTextValue = label("JumboReal", "1.234.56");
  shop->jumboOfferDummyTextValue = label("JumboDummy", "kept");
  shop->specialOfferOrignalTextValue = label("SpecialReal", "Rs 120");  // no doubled label: nothing written
  shop->Check2X();
  EXPECT_EQ(shop->megaOfferDummyTextValue->text, "$3.98");
  EXPECT_EQ(shop->jumboOfferDummyTextValue->text, "kept");
  EXPECT_EQ(ShopPanel::GetFloatFromString("1,99 \xE2\x82\xAC"), "199");
}

}  // namespace
