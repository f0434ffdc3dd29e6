// The profile file: save and load, sharing across a reload, crashes during a save, unreadable
// files.
#include "economy/player_info_file.h"

#include <gtest/gtest.h>

#include "platform/data_folder.h"
#include "platform/log.h"
#include "test_support.h"

namespace {

// Each test gets an empty folder from the base fixture, so a profile exists only once the test, or
// Load itself, has written one.
class ProfileFileTest : public DataFolderTest {
 protected:
  std::string ProfilePath() const { return Path("PlayerInfo.txt"); }
};

// Differs from the initial profile in counts, flags, a non-ASCII name and both active choices, so
// a load that fell back to the initial profile could not pass for this one.
PlayerInfo Changed() {
  PlayerInfo p = InitialPlayerInfo();
  p.GetGems()->SetCount(1234);
  p.GetKeys()->SetCount(2);
  p.economy.GetBooster(BoostersType::hint)->isUnlimited = true;
  p.economy.GetBooster(BoostersType::undo)->SetCount(-1);
  p.economy.commodities.skins[5]->isLocked = false;
  p.economy.commodities.skins[5]->name = "Ringed \u2726";
  p.SetActiveItemSkin(ShapeType::HALLOW_TRIANGLE);
  p.economy.commodities.backgrounds[7]->isLocked = false;
  p.SetActiveBackGround(BackgroundType::BG8);
  return p;
}

TEST_F(ProfileFileTest, FirstStartWritesTheInitialProfileAtOnce) {
  ASSERT_FALSE(platform::FileExists(ProfilePath()));
  // With no file present, Load both returns the initial profile and saves it; the second Load
  // below then reads that file.
  const PlayerInfo p = PlayerInfo::Load();
  EXPECT_EQ(ProfileText(p), ProfileText(InitialPlayerInfo()));
  ASSERT_TRUE(platform::FileExists(ProfilePath()));
  EXPECT_TRUE(platform::LogContains("File saved at  :  " + ProfilePath()));
  EXPECT_EQ(ProfileText(PlayerInfo::Load()), ProfileText(InitialPlayerInfo()));
}

TEST_F(ProfileFileTest, SavedProfileLoadsWithTheSameValues) {
  const PlayerInfo p = Changed();
  ASSERT_TRUE(PlayerInfo::Save(p));
  EXPECT_EQ(ProfileText(PlayerInfo::Load()), ProfileText(p));
}

TEST_F(ProfileFileTest, ActiveSkinIsStillTheListEntryAfterAReload) {
  PlayerInfo p = InitialPlayerInfo();
  p.SetActiveItemSkin(ShapeType::STAR);
  // A background that is not a list entry stays a record of its own.
  p.activeBackGround = std::make_shared<Backgorund>(*p.economy.commodities.backgrounds[2]);
  ASSERT_TRUE(PlayerInfo::Save(p));
  PlayerInfo loaded = PlayerInfo::Load();
  // Changing the list entry and reading through the active pointer fails if loading created two
  // records with equal contents.
  loaded.economy.commodities.GetItemSkin(ShapeType::STAR)->isLocked = false;
  EXPECT_FALSE(loaded.GetActiveItemSkin()->isLocked);
  EXPECT_EQ(loaded.GetActiveItemSkin(), loaded.economy.commodities.skins[7]);
  ASSERT_NE(loaded.GetActiveBackGround(), nullptr);
  EXPECT_EQ(loaded.GetActiveBackGround()->type, BackgroundType::BG3);
  // Compares pointers, so an equal background in the list does not count as a match.
  for (const auto& b : loaded.economy.commodities.backgrounds) EXPECT_NE(b, loaded.GetActiveBackGround());
}

TEST_F(ProfileFileTest, SaveKilledHalfWayLeavesTheOldOrTheNewProfile) {
  PlayerInfo old = InitialPlayerInfo();
  ASSERT_TRUE(PlayerInfo::Save(old));
  PlayerInfo next = Changed();
  // Long names so that the file spans several write chunks and the kill lands inside it.
  for (auto& s : next.economy.commodities.skins) s->name.append(300, 'x');
  const size_t size = player_info_file::Encode(next)->size();
  ASSERT_GT(size, 3 * 4096u);
  for (size_t killAt : {size_t{0}, size_t{4096}, size_t{8192}, size / 4096 * 4096}) {
    SCOPED_TRACE(killAt);
    platform::SetWriteFaultHook([killAt](size_t written) { return written < killAt; });
    EXPECT_FALSE(PlayerInfo::Save(next));
    platform::SetWriteFaultHook(nullptr);
    PlayerInfo::ForgetUnsaved();  // the kill: what only the process held is gone; the next start reads the file
    EXPECT_EQ(ProfileText(PlayerInfo::Load()), ProfileText(old));
  }
  ASSERT_TRUE(PlayerInfo::Save(next));
  EXPECT_EQ(ProfileText(PlayerInfo::Load()), ProfileText(next));
}

TEST_F(ProfileFileTest, UnreadableProfileIsKeptAsideAndTheInitialOneUsed) {
  const std::string valid = *player_info_file::Encode(Changed());
  const std::vector<std::pair<const char*, std::string>> files = {
      {"garbage", "not a profile at all"},
      {"empty", ""},
      {"cut in half", valid.substr(0, valid.size() / 2)},
      {"one byte flipped in a class name",
       [&] {
         std::string s = valid;
         s[s.find("GameEconomy")] = 'X';
         return s;
       }()},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    std::error_code ec;
    std::filesystem::remove(Path("PlayerInfo.txt.bad"), ec);
    ASSERT_TRUE(platform::WriteFileAtomic(ProfilePath(), bytes));
    platform::ClearLogLines();
    const PlayerInfo p = PlayerInfo::Load();
    EXPECT_EQ(ProfileText(p), ProfileText(InitialPlayerInfo()));
    EXPECT_TRUE(platform::LogContains("profile unreadable"));
    EXPECT_TRUE(platform::LogContains("unreadable profile kept at " + Path("PlayerInfo.txt.bad")));
    EXPECT_EQ(platform::ReadWholeFile(Path("PlayerInfo.txt.bad")).value_or("?"), bytes);
    // The profile path holds a readable profile again.
    EXPECT_TRUE(player_info_file::Decode(platform::ReadWholeFile(ProfilePath()).value_or("")));
  }
}

TEST_F(ProfileFileTest, EntriesMissingFromAReadableFileAreAdded) {
  PlayerInfo p = Changed();
  p.economy.currencies.pop_back();  // no spins
  p.economy.commodities.skins.erase(p.economy.commodities.skins.begin() + 20);
  p.economy.boosters.erase(p.economy.boosters.begin());  // no skip
  ASSERT_TRUE(PlayerInfo::Save(p));
  const PlayerInfo loaded = PlayerInfo::Load();
  EXPECT_EQ(loaded.GetSpins()->Count(), 1);
  EXPECT_EQ(loaded.GetGems()->Count(), 1234);  // the rest as saved
  ASSERT_NE(loaded.economy.GetBooster(BoostersType::skipelevel), nullptr);
  EXPECT_EQ(loaded.economy.commodities.skins.size(), 36u);
  EXPECT_EQ(loaded.economy.commodities.skins.back()->type, static_cast<ShapeType>(20));
  EXPECT_TRUE(platform::LogContains("profile has no currency spins"));
}

// Null is a valid state for the active choices and has to survive the round trip, whereas a null
// inside a list makes encoding fail with a message.
TEST(ProfileCodec, RefusesANullListEntryAndRestoresNullActives) {
  PlayerInfo p = InitialPlayerInfo();
  p.activeItemSkin = nullptr;
  p.activeBackGround = nullptr;
  std::optional<std::string> bytes = player_info_file::Encode(p);
  ASSERT_TRUE(bytes);
  std::optional<PlayerInfo> back = player_info_file::Decode(*bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->activeItemSkin, nullptr);
  EXPECT_EQ(back->activeBackGround, nullptr);

  p.economy.commodities.skins[3] = nullptr;
  std::string error;
  EXPECT_FALSE(player_info_file::Encode(p, &error));
  EXPECT_NE(error.find("null entry"), std::string::npos);
}

}  // namespace
