// The wallet: its changes, its save and its one signal.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "economy/test_support.h"
#include "economy/wallet.h"

namespace {

class WalletTest : public DataFolderTest {
 protected:
  PlayerInfo profile = InitialPlayerInfo();
  Wallet wallet{&profile};
};

TEST_F(WalletTest, AddCurrencyClampsAndTellsEveryListenerOnce) {
  std::vector<int> heard;
  const uint64_t a = wallet.Subscribe([&] { heard.push_back(1); });
  const uint64_t b = wallet.Subscribe([&] { heard.push_back(2); });
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  struct Case {
    CurrencyType type;
    int amount;
    int held;
  };
  // A new player holds 200 gems of 99999, no keys of 3, one spin of 99.
  for (const Case& c : {Case{CurrencyType::gems, 50, 250}, Case{CurrencyType::gems, -1000, 0}, Case{CurrencyType::keys, 5, 3},
                        Case{CurrencyType::spins, 1, 2}}) {
    heard.clear();
    EXPECT_TRUE(wallet.AddCurrency(c.type, c.amount));
    EXPECT_EQ(wallet.Count(c.type), c.held) << CurrencyTypeName(c.type) << " " << c.amount;
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
  }
  wallet.Unsubscribe(a);
  heard.clear();
  wallet.Changed();
  EXPECT_EQ(heard, std::vector<int>{2});
}

TEST_F(WalletTest, AListenerMayUnsubscribeAnotherWhileTold) {
  int second = 0;
  uint64_t later = 0;
  wallet.Subscribe([&] { wallet.Unsubscribe(later); });
  later = wallet.Subscribe([&] { ++second; });
  wallet.Changed();
  EXPECT_EQ(second, 0) << "unsubscribed before its turn";
  EXPECT_EQ(wallet.ListenerCount(), 1u);
}

TEST_F(WalletTest, SaveWritesTheProfileAndTellsTheListeners) {
  int heard = 0;
  wallet.Subscribe([&] { ++heard; });
  wallet.AddCurrency(CurrencyType::gems, 7);
  ASSERT_TRUE(wallet.Save());
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(PlayerInfo::Load().GetGems()->Count(), 207);
}

TEST_F(WalletTest, WithoutAProfileNothingChangesAndNoListenerIsTold) {
  Wallet empty;
  int heard = 0;
  empty.Subscribe([&] { ++heard; });
  EXPECT_FALSE(empty.AddCurrency(CurrencyType::gems, 5));
  EXPECT_FALSE(empty.Save());
  EXPECT_EQ(empty.Count(CurrencyType::gems), 0);
  EXPECT_EQ(empty.GetBooster(BoostersType::hint), nullptr);
  EXPECT_EQ(heard, 0);
  EXPECT_FALSE(std::filesystem::exists(PlayerInfo::FilePath()));
}

}  // namespace
