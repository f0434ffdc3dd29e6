// Hostile and damaged files: each reader refuses what no writer of ours makes, before it costs
// memory, with a clear line; what is refused is kept aside; what is written reads back.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "board/levels_data.h"
#include "economy/app_constant.h"
#include "economy/player_info.h"
#include "economy/player_info_file.h"
#include "folder_fixture.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/nrbf.h"

namespace {

// Taking the lines empties the log, so a test that checks several things in the same output has to
// keep the returned string.
std::string AllLog() {
  std::string s;
  for (const platform::LogLine& l : platform::TakeLogLines()) s += l.text + "\n";
  return s;
}

// The 4 bytes of the id of the class record whose name (with its length byte) is `name`.
int32_t MetadataId(const std::string& bytes, const std::string& name) {
  const size_t at = bytes.find(name);
  EXPECT_NE(at, std::string::npos) << name;
  if (at == std::string::npos || at < 4) return 0;
  int32_t id = 0;
  for (int k = 0; k < 4; ++k) id |= static_cast<int32_t>(static_cast<uint8_t>(bytes[at - 4 + static_cast<size_t>(k)])) << (8 * k);
  return id;
}

// `count` skin records that nothing refers to, placed before the message end.
std::string WithUnreferencedSkins(std::string bytes, int count) {
  const int32_t skinMeta = MetadataId(bytes, std::string("\x08ItemSkin") + Le32(3));
  const int32_t shapeMeta = MetadataId(bytes, std::string("\x09ShapeType") + Le32(1));
  std::string extra;
  for (int i = 0; i < count; ++i) {
    extra += "\x01" + Le32(10000 + 2 * i) + Le32(skinMeta) + "\x0A" + std::string(1, '\0');
    extra += "\x01" + Le32(-(10001 + 2 * i)) + Le32(shapeMeta) + Le32(0);
  }
  bytes.insert(bytes.size() - 1, extra);
  return bytes;
}

PlayerInfo WithSkins(int count) {
  PlayerInfo p = InitialPlayerInfo();
  // Each added skin is a separate copy. Pushing the same pointer again would give many references
  // to one object instead of many objects. A profile that already has `count` skins or more is
  // left as it is.
  auto& skins = p.economy.commodities.skins;
  while (static_cast<int>(skins.size()) < count) skins.push_back(std::make_shared<ItemSkin>(*skins.front()));
  return p;
}

using FilesTest = FolderTest;

TEST_F(FilesTest, ProfileRecordsNothingRefersToAreRefused) {
  const std::string good = *player_info_file::Encode(InitialPlayerInfo());
  ASSERT_TRUE(player_info_file::Decode(good));
  std::string why;
  EXPECT_FALSE(player_info_file::Decode(WithUnreferencedSkins(good, 1), &why));
  EXPECT_NE(why.find("not referred to before it"), std::string::npos) << why;
  // Many of them: refused by size, before a record is read.
  const std::string huge = WithUnreferencedSkins(good, 20000);
  EXPECT_FALSE(player_info_file::Decode(huge, &why));
  EXPECT_NE(why.find("more than the"), std::string::npos) << why;
}

TEST_F(FilesTest, ProfileFileFarLargerThanAProfileIsKeptAsideUnread) {
  const std::string good = *player_info_file::Encode(InitialPlayerInfo());
  const std::string huge = WithUnreferencedSkins(good, 20000);
  // Load has to do three things with this file: fall back to the initial profile, keep the refused
  // bytes unchanged under .bad, and leave a readable profile in the original place.
  Put("PlayerInfo.txt", huge);
  const PlayerInfo p = PlayerInfo::Load();
  EXPECT_EQ(p.economy.commodities.skins.size(), InitialPlayerInfo().economy.commodities.skins.size());
  const std::string log = AllLog();
  EXPECT_NE(log.find("bytes, more than the"), std::string::npos) << log;
  EXPECT_EQ(Read("PlayerInfo.txt.bad"), huge);
  EXPECT_TRUE(player_info_file::Decode(Read("PlayerInfo.txt")));
}

TEST_F(FilesTest, WhatTheProfileWriterWritesTheReaderReads) {
  const int limit = player_info_file::kProfileLimits.maxArrayLength;
  // The counts sit on both sides of the limit, so an off-by-one shows at limit or limit + 1.
  // Writer and reader have to agree: if the writer accepted more than the reader does, a player's
  // own save would be refused at the next start.
  for (int count : {40, limit - 30, limit, limit + 1, 1 << 14}) {
    SCOPED_TRACE(count);
    std::string why;
    const std::optional<std::string> bytes = player_info_file::Encode(WithSkins(count), &why);
    EXPECT_EQ(bytes.has_value(), count <= limit) << why;
    if (bytes) {
      EXPECT_TRUE(player_info_file::Decode(*bytes, &why)) << why;
    }
  }
  // A profile over the limit is not saved: the file keeps the last good profile.
  ASSERT_TRUE(PlayerInfo::Save(InitialPlayerInfo()));
  const std::string before = Read("PlayerInfo.txt");
  // The refusal has to come before the file is touched, otherwise the last good profile would be
  // lost along with the one that could not be written.
  EXPECT_FALSE(PlayerInfo::Save(WithSkins(limit + 1)));
  EXPECT_EQ(Read("PlayerInfo.txt"), before);
}

TEST_F(FilesTest, ClassNamesFromAFileAreQuotedAndCutInTheReason) {
  const std::string good = *player_info_file::Encode(InitialPlayerInfo());
  const std::string forged = "Forged\n[warning] profile saved" + std::string(70000, 'x');
  std::string bad = good;
  const std::string name = "\x0APlayerInfo";
  const size_t at = bad.find(name);
  ASSERT_NE(at, std::string::npos);
  const std::string shortName = forged.substr(0, 100);  // 100 bytes: a one-byte length
  // The name is replaced together with its length byte, here 100, so the record still parses and
  // the reader gets as far as rejecting the class name.
  bad.replace(at, name.size(), std::string(1, static_cast<char>(shortName.size())) + shortName);
  std::string why;
  EXPECT_FALSE(player_info_file::Decode(bad, &why));
  // The name contains a line break followed by text that looks like a log line. Printed raw it
  // would appear as a log entry of its own, so the reason must show it as \x0a. The length check
  // below proves that the 100-byte name is shortened too.
  EXPECT_EQ(why.find('\n'), std::string::npos) << why;
  EXPECT_NE(why.find("\"Forged\\x0a[warning]"), std::string::npos) << why;
  EXPECT_LT(why.size(), 160u) << why;
}

TEST_F(FilesTest, KeptAsideFilesAreTheNewestFewAndRemovalsAreLogged) {
  for (int i = 0; i < platform::kKeptAside + 3; ++i) {
    Put("PlayerInfo.txt", "damaged " + std::to_string(i));
    ASSERT_FALSE(platform::MoveAside(Path("PlayerInfo.txt"), ".bad").empty());
  }
  EXPECT_EQ(CountFiles("PlayerInfo.txt.bad"), platform::kKeptAside);
  const std::string log = AllLog();
  EXPECT_NE(log.find("removed the old kept file"), std::string::npos) << log;
  // The newest is there, under the highest number; the oldest are gone.
  EXPECT_EQ(Read("PlayerInfo.txt.bad." + std::to_string(platform::kKeptAside + 2)),
            "damaged " + std::to_string(platform::kKeptAside + 2));
  EXPECT_EQ(Read("PlayerInfo.txt.bad"), "<missing>");
}

TEST_F(FilesTest, TemporaryFilesOfAnInterruptedWriteAreRemovedAtStart) {
  Put("prefs.json", "{}");
  platform::SetWriteFaultHook([](size_t) { return false; });
  EXPECT_FALSE(platform::WriteFileAtomic(Path("PlayerInfo.txt"), "new bytes"));
  platform::SetWriteFaultHook(nullptr);
  ASSERT_EQ(Read(TmpName("PlayerInfo.txt")), "");
  platform::RemoveStaleTempFiles(dir_);
  EXPECT_EQ(Read(TmpName("PlayerInfo.txt")), "<missing>");
  EXPECT_EQ(Read("prefs.json"), "{}");
  EXPECT_NE(AllLog().find("removed the temporary file"), std::string::npos);
}

// The count includes the two dot entries and the descriptor opened for the listing itself. These
// are the same on each call, so only the difference between two counts means anything.
int OpenDescriptors() {
  int n = 0;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (::readdir(d) != nullptr) ++n;
    ::closedir(d);
  }
  return n;
}

TEST_F(FilesTest, AFailedSyncClosesTheFileAndKeepsTheOldOne) {
  Put("StarsData.json", "old");
  platform::SetSyncFaultHook([] { return false; });
  const int before = OpenDescriptors();
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(platform::WriteFileAtomic(Path("StarsData.json"), "new"));
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_EQ(Read("StarsData.json"), "old");
  EXPECT_EQ(Read(TmpName("StarsData.json")), "<missing>");
}

TEST_F(FilesTest, JsonObjectsFarBeyondWhatTheGameWritesAreRefused) {
  std::string prefs = "{";
  for (int i = 0; i < 200000; ++i) prefs += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
  prefs += "}";
  std::string why;
  EXPECT_FALSE(platform::ParseJson(prefs, &why));
  EXPECT_NE(why.find("more than 4096 keys"), std::string::npos) << why;
  EXPECT_FALSE(platform::ParseJson(std::string(300, '[') + std::string(300, ']'), &why));
  EXPECT_NE(why.find("nesting deeper"), std::string::npos) << why;
  // The parser would stop at a NUL byte and take the text before it for the whole document.
  EXPECT_FALSE(platform::ParseJson(std::string("{\"a\":1}\0{\"b\"", 13), &why));
  EXPECT_NE(why.find("NUL byte"), std::string::npos) << why;
  // The preference store refuses it with a line, keeps it aside and starts empty.
  Put("prefs.json", prefs);
  platform::prefs::Reload();
  // k1 is present in the refused file with the value 1, so getting the default of -1 shows that
  // none of it was taken over.
  EXPECT_EQ(platform::prefs::GetInt("k1", -1), -1);
  EXPECT_NE(AllLog().find("more than 4096 keys"), std::string::npos);
  EXPECT_EQ(Read("prefs.json.bad"), prefs);
}

TEST_F(FilesTest, StarValuesAreKeptWithinARatioOnReadAndWrite) {
  struct Case {
    const char* value;
    float read;
  };
  // 1e39 is beyond the largest float, about 3.4e38, so it must be brought to the end of the range
  // and not kept as infinity. Values below 0 read as 0, values above 1 read as 1, and 0.5 stays
  // unchanged.
  for (const Case& c : {Case{"1e39", 1.0f}, Case{"-1e39", 0.0f}, Case{"-0.5", 0.0f}, Case{"0.5", 0.5f}, Case{"7", 1.0f}}) {
    SCOPED_TRACE(c.value);
    const std::string text = std::string(R"({"stars":[{"levelNumber":1,"starsValue":)") + c.value + "}]}";
    std::optional<StarsLevels> s = levels_json::ReadStarsLevels(text);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->stars[0].starsValue, c.read);
    EXPECT_TRUE(levels_json::ReadStarsLevels(levels_json::WriteStarsLevels(*s)));
  }
  StarsLevels inf;
  inf.stars.push_back({1, std::numeric_limits<float>::infinity()});
  // JSON has no number for infinity. A null in its place would not read back as a star value, so
  // the writer has to limit the value as well.
  EXPECT_EQ(levels_json::WriteStarsLevels(inf).find("null"), std::string::npos);
  EXPECT_FALSE(levels_json::ReadLevelsData(R"({"levels":[{"starsEarned":1e39}]})"));
}

TEST_F(FilesTest, LevelNumbersAndStoredCountersOutOfRangeAreRefusedWhereRead) {
  std::string why;
  // The two ends of the int range are refused because stepping past them, by subtracting or adding
  // one, would overflow. An ordinary large number such as 1000000 is still accepted.
  EXPECT_FALSE(levels_json::ReadLevelsData(R"({"levels":[{"levelNumber":-2147483648}]})", &why));
  EXPECT_NE(why.find("out of range"), std::string::npos) << why;
  EXPECT_FALSE(levels_json::ReadStarsLevels(R"({"stars":[{"levelNumber":2147483647}]})"));
  EXPECT_TRUE(levels_json::ReadLevelsData(R"({"levels":[{"levelNumber":1000000}]})"));

  // The raw store takes any int, and the range is checked by the typed entry when it is read. Out
  // of range gives 0 and a log line naming the preference, while 41 comes back as stored.
  platform::prefs::SetInt(AppConstant::currentLevel, INT32_MAX);
  platform::prefs::SetInt(AppConstant::InAppPanelPopUp, INT32_MAX);
  platform::prefs::SetInt(AppConstant::maxLevelsPlayed, -7);
  EXPECT_EQ(prefs_table::currentLevel.Get(), 0);
  EXPECT_EQ(prefs_table::InAppPanelPopUp.Get(), 0);
  EXPECT_EQ(prefs_table::maxLevelsPlayed.Get(), 0);
  EXPECT_NE(AllLog().find("preference currentLevel holds 2147483647, out of range"), std::string::npos);
  platform::prefs::SetInt(AppConstant::currentLevel, 41);
  EXPECT_EQ(prefs_table::currentLevel.Get(), 41);
}

}  // namespace
