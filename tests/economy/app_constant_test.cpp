#include "economy/app_constant.h"

#include <gtest/gtest.h>

#include <string_view>

#include "test_support.h"

namespace {

class AppConstantTest : public DataFolderTest {};

TEST_F(AppConstantTest, FreshInstallReadsTheTableDefaults) {
  using namespace prefs_table;
  EXPECT_EQ(currentLevel.Get(), 0);
  EXPECT_EQ(maxLevelsPlayed.Get(), 0);
  EXPECT_EQ(IsTutorialOn.Get(), 1);
  EXPECT_EQ(SoundOn.Get(), 1);
  EXPECT_EQ(MusicOn.Get(), 1);
  EXPECT_EQ(NotificationsOn.Get(), 1);
  EXPECT_EQ(EulaAccepted.Get(), 0);
  EXPECT_EQ(RewardBoxProgress.Get(), 0);
  EXPECT_EQ(RemoveAd.Get(), 0);
  EXPECT_EQ(IsSubscribed.Get(), 0);
  EXPECT_EQ(AdTimer.Get(), 0.0f);
  EXPECT_FALSE(LastCollectedTime.Get().has_value());
  EXPECT_EQ(interstitialShownCount.Get(), 0);
  EXPECT_EQ(app_install.Get(), 0);
}

TEST_F(AppConstantTest, LevelWriterKeyIsStoredWithoutTheSecondT) {
  EXPECT_EQ(std::string_view(AppConstant::showCurrentLevel), "showCurrenLevel");
  EXPECT_EQ(prefs_table::showCurrentLevel.Get(), 1);
  // Writing under the raw name and reading 12 through the wrapper proves both use one key; a
  // corrected spelling would lose stored values.
  platform::prefs::SetInt("showCurrenLevel", 12);
  EXPECT_EQ(prefs_table::showCurrentLevel.Get(), 12);
  EXPECT_FALSE(platform::prefs::HasKey("showCurrentLevel"));
}

TEST_F(AppConstantTest, TextKeyIsAbsentUntilSetAndAfterDelete) {
  const auto& key = prefs_table::LastCollectedTime;
  key.Set("2024-05-01 10:00:00");
  EXPECT_EQ(key.Get().value_or(""), "2024-05-01 10:00:00");
  key.Delete();
  EXPECT_FALSE(key.Has());
}

TEST(AppConstantFlags, BothStartTrue) {
  EXPECT_TRUE(AppConstant::isMainMenu(InputLock::Current()));
  EXPECT_TRUE(AppConstant::isEnableSelection(InputLock::Current()));
}

}  // namespace
