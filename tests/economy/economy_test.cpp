/*
 * Exercises the in-memory profile model without touching a file: clamping of counts, look-ups by
 * type, the initial profile, and the sharing of skin and background records. Skins and backgrounds
 * are held by shared pointer, so the active choice and the locked lists refer to the same records
 * as the owned lists. Many checks therefore compare pointers, not values, and the copy test makes
 * sure that a second profile shares nothing with the first.
 */
#include <gtest/gtest.h>

#include "economy/player_info.h"

namespace {

TEST(Currency, CountStaysWithinZeroAndMax) {
  struct Case {
    int32_t set;
    int32_t stored;
  };
  // Values at, just past and far beyond both limits: 101 becomes 100 and -5 becomes 0, while the
  // 32-bit extremes must clamp without wrapping round.
  const Case cases[] = {{-5, 0}, {0, 0}, {42, 42}, {100, 100}, {101, 100}, {INT32_MAX, 100}, {INT32_MIN, 0}};
  for (const Case& c : cases) {
    Currency gems("Gems", CurrencyType::gems, 100, 7);
    gems.SetCount(c.set);
    EXPECT_EQ(gems.Count(), c.stored) << c.set;
    // The constructor has to apply the same clamp, or a currency could start outside its range.
    EXPECT_EQ(Currency("Gems", CurrencyType::gems, 100, c.set).Count(), c.stored) << "constructor " << c.set;
  }
}

TEST(Booster, CountIsCappedButHasNoLowerBound) {
  Booster undo("Undo", BoostersType::undo, 10, 3);
  undo.SetCount(undo.maxCount + 10);
  EXPECT_EQ(undo.Count(), 10);
  // Unlike a currency, a booster keeps -1 as given; only the upper side is cut, as 20 was to 10
  // above.
  undo.SetCount(-1);
  EXPECT_EQ(undo.Count(), -1);
  EXPECT_EQ(Booster("Hint", BoostersType::hint, 5, 50).Count(), 5);
  // One use from a stock above the maximum: the smaller of count - 1 and maxCount.
  Booster over("Hint", BoostersType::hint, 5, 0);
  // The maximum is raised to 20 so that 10 can be stored, then lowered to 5. One use asks for 9,
  // and min(9, 5) stores 5.
  over.maxCount = 20;
  over.SetCount(10);
  over.maxCount = 5;
  over.SetCount(over.Count() - 1);
  EXPECT_EQ(over.Count(), 5);
}

TEST(GameEconomy, LookUpsGiveTheFirstEntryOfTheTypeOrNone) {
  GameEconomy e;
  e.currencies = {Currency("first", CurrencyType::gems, 10, 1), Currency("keys", CurrencyType::keys, 3, 0),
                  Currency("second", CurrencyType::gems, 10, 2)};
  e.boosters = {Booster("u1", BoostersType::undo, 9, 1), Booster("u2", BoostersType::undo, 9, 2)};
  // The assertion ends the test on null, which keeps the next line from dereferencing it.
  ASSERT_NE(e.GetCurrency(CurrencyType::gems), nullptr);
  EXPECT_EQ(e.GetCurrency(CurrencyType::gems)->name, "first");
  EXPECT_EQ(e.GetCurrency(CurrencyType::spins), nullptr);
  EXPECT_EQ(e.GetBooster(BoostersType::undo)->name, "u1");
  EXPECT_EQ(e.GetBooster(BoostersType::hint), nullptr);
  // The look-up hands out the entry itself.
  e.GetCurrency(CurrencyType::keys)->SetCount(2);
  EXPECT_EQ(e.currencies[1].Count(), 2);

  e.commodities.skins = {std::make_shared<ItemSkin>(ItemSkin{"a", true, ShapeType::STAR}),
                         std::make_shared<ItemSkin>(ItemSkin{"b", true, ShapeType::STAR})};
  EXPECT_EQ(e.commodities.GetItemSkin(ShapeType::STAR)->name, "a");
  EXPECT_EQ(e.commodities.GetItemSkin(ShapeType::HEXA), nullptr);
  EXPECT_EQ(e.commodities.GetBackground(BackgroundType::BG2), nullptr);
}

TEST(PlayerInfo, InitialProfileHoldsOneEntryOfEveryKind) {
  const PlayerInfo p = InitialPlayerInfo();
  ASSERT_EQ(p.economy.currencies.size(), 3u);
  ASSERT_EQ(p.economy.boosters.size(), 4u);
  ASSERT_EQ(p.economy.commodities.skins.size(), 36u);
  ASSERT_EQ(p.economy.commodities.backgrounds.size(), 18u);
  // Casting 0 to count - 1 visits each kind only while the enum values stay contiguous from zero.
  for (int t = 0; t < kCurrencyTypeCount; ++t) EXPECT_NE(p.economy.GetCurrency(static_cast<CurrencyType>(t)), nullptr);
  for (int t = 0; t < kBoostersTypeCount; ++t) EXPECT_GT(p.economy.GetBooster(static_cast<BoostersType>(t))->Count(), 0);
  for (int t = 0; t < kShapeTypeCount; ++t) {
    const auto skin = p.economy.commodities.GetItemSkin(static_cast<ShapeType>(t));
    ASSERT_NE(skin, nullptr);
    // Type 0 is the one skin that starts unlocked, hence 35 locked skins out of 36 in the tests
    // below.
    EXPECT_EQ(skin->isLocked, t != 0) << ShapeTypeName(skin->type);
  }
  for (int t = 0; t < kBackgroundTypeCount; ++t) {
    EXPECT_EQ(p.economy.commodities.GetBackground(static_cast<BackgroundType>(t))->isLocked, t != 0);
  }
  EXPECT_EQ(p.GetGems()->Count(), 200);
  EXPECT_EQ(p.GetGems()->maxCount, 99999);
  EXPECT_EQ(p.GetKeys()->Count(), 0);
  EXPECT_EQ(p.GetKeys()->maxCount, 3);
  EXPECT_EQ(p.GetSpins()->Count(), 1);
  // The active skin and background are the owned list entries themselves.
  EXPECT_EQ(p.GetActiveItemSkin(), p.economy.commodities.skins[0]);
  EXPECT_EQ(p.GetActiveBackGround(), p.economy.commodities.backgrounds[0]);
}

TEST(PlayerInfo, LockedListsFollowListOrderAndShareTheRecords) {
  PlayerInfo p = InitialPlayerInfo();
  auto locked = p.GetLockedSkins(true);
  ASSERT_EQ(locked.size(), 35u);
  EXPECT_EQ(locked.front()->type, ShapeType::SQUARE);
  EXPECT_EQ(locked.back()->type, ShapeType::TRIANGLE_DOTS);
  // Entry 0 is unlocked and left out, so position i in the locked list is entry i + 1 of the
  // profile: locked[3] is skins[4].
  locked[3]->isLocked = false;  // unlocking through the returned list unlocks the profile's entry
  EXPECT_FALSE(p.economy.commodities.skins[4]->isLocked);
  // The initially unlocked entry 0 and the newly unlocked entry 4.
  EXPECT_EQ(p.GetLockedSkins(false).size(), 2u);
  EXPECT_EQ(p.GetLockedBackground(true).size(), 17u);
  for (const auto& s : p.economy.commodities.skins) s->isLocked = false;
  EXPECT_TRUE(p.GetLockedSkins(true).empty());
}

TEST(PlayerInfo, ActiveSkinIsTheChosenEntry) {
  PlayerInfo p = InitialPlayerInfo();
  p.SetActiveItemSkin(ShapeType::STAR_DOTS);
  // Unlocking comes after the choice on purpose: the active skin sees the change only if it is the
  // list's record and not a copy taken earlier.
  p.economy.commodities.GetItemSkin(ShapeType::STAR_DOTS)->isLocked = false;
  EXPECT_FALSE(p.GetActiveItemSkin()->isLocked);
  p.SetActiveBackGround(BackgroundType::BG18);
  EXPECT_EQ(p.GetActiveBackGround(), p.economy.commodities.backgrounds[17]);
  // A type without an entry leaves no active skin.
  p.economy.commodities.skins.pop_back();
  // The removed last entry was TRIANGLE_DOTS. A failed look-up must clear the earlier STAR_DOTS
  // choice, so callers have to expect null here.
  p.SetActiveItemSkin(ShapeType::TRIANGLE_DOTS);
  EXPECT_EQ(p.GetActiveItemSkin(), nullptr);
}

TEST(PlayerInfo, CopiesAreDeepAndKeepTheirOwnSharing) {
  PlayerInfo p = InitialPlayerInfo();
  p.SetActiveItemSkin(ShapeType::HEXA);
  // This record belongs to no list, so the copy cannot find it by position and has to duplicate it
  // separately.
  p.activeBackGround = std::make_shared<Backgorund>(Backgorund{"loose", false, BackgroundType::BG5});
  PlayerInfo copy = p;
  EXPECT_NE(copy.economy.commodities.skins[6], p.economy.commodities.skins[6]);
  // Cloning the list alone is not enough: the copy's active pointer must be moved to its own entry
  // 6, or unlocking through it would change the source profile.
  EXPECT_EQ(copy.activeItemSkin, copy.economy.commodities.skins[6]);
  copy.activeItemSkin->isLocked = false;
  EXPECT_TRUE(p.economy.commodities.skins[6]->isLocked);
  EXPECT_NE(copy.activeBackGround, p.activeBackGround);
  EXPECT_EQ(copy.activeBackGround->name, "loose");
  // Assignment into an existing profile is a separate path from copy construction and must rebuild
  // the same links.
  PlayerInfo assigned;
  assigned = copy;
  EXPECT_EQ(assigned.activeItemSkin, assigned.economy.commodities.skins[6]);
  EXPECT_FALSE(assigned.activeItemSkin->isLocked);
}

}  // namespace
