// Truncation and byte-flip sweeps of each golden file at every offset: every damaged file is
// refused with a reason and kept aside as it was, or read as a valid record; never a crash,
// never the player's data silently replaced.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/levels_data.h"
#include "economy/player_info.h"
#include "economy/player_info_file.h"
#include "folder_fixture.h"
#include "platform/prefs.h"
#include "solver/level_writer.h"

namespace {

std::string Golden(const std::string& relative) {
  return platform::ReadWholeFile(std::string(TUBESORT_SOURCE_DIR) + "/" + relative).value_or("");
}

// Every truncation (all lengths below the whole) and every single-byte flip of `good`.
void Sweep(const std::string& good, const std::function<void(const std::string&)>& check) {
  ASSERT_FALSE(good.empty());
  for (size_t n = 0; n < good.size(); ++n) check(good.substr(0, n));
  for (size_t i = 0; i < good.size(); ++i) {
    std::string bad = good;
    bad[i] = static_cast<char>(bad[i] ^ 0xFF);
    check(bad);
  }
}

class SweepTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    quiet_ = platform::SetLogSink([](const platform::LogLine&) {});  // thousands of refusals
  }
  void TearDown() override {
    platform::SetLogSink(quiet_);
    FolderTest::TearDown();
  }
  platform::LogSink quiet_;
  // Loads `bytes` as the file `name` through `load`; a refused file must be kept aside as it was.
  void ThroughTheStore(const std::string& name, const std::string& bytes, const std::function<bool()>& load) {
    Put(name, bytes);
    platform::ClearLogLines();
    if (!load()) {
      EXPECT_EQ(Read(name + ".bad"), bytes) << name << " not kept aside";
      EXPECT_TRUE(platform::LogContains("unreadable") || platform::LogContains("not a valid")) << name;
    }
    std::error_code ec;
    std::filesystem::remove(Path(name + ".bad"), ec);
  }
};

TEST_F(SweepTest, ProfileGoldensAreRefusedAndKeptOrReadAsProfiles) {
  for (const char* file : {"fuzz/corpus/nrbf_reader/initial_profile.bin", "fuzz/corpus/nrbf_reader/mono_profile.bin"}) {
    SCOPED_TRACE(file);
    int offset = 0;
    Sweep(Golden(file), [&](const std::string& bad) {
      std::string why;
      if (auto p = player_info_file::Decode(bad, &why)) {
        EXPECT_TRUE(player_info_file::Encode(*p, &why)) << why;
      } else {
        EXPECT_FALSE(why.empty());
      }
      // Through the profile's own load on a stride: each file is a few syncs.
      if (++offset % 8 != 0) return;
      ThroughTheStore("PlayerInfo.txt", bad, [&] {
        PlayerInfo::Load();
        return !platform::LogContains("profile unreadable");
      });
    });
  }
}

TEST_F(SweepTest, CatalogueGoldenIsRefusedOrReadAsACatalogue) {
  Sweep(Golden("tests/scene/data/levels_small.json"), [](const std::string& bad) {
    std::string why;
    if (auto levels = levels_json::ReadLevelsData(bad, &why)) {
      EXPECT_TRUE(levels_json::ReadLevelsData(levels_json::WriteLevelsData(*levels)));
    } else {
      EXPECT_FALSE(why.empty());
    }
  });
}

TEST_F(SweepTest, StarsGoldenIsRefusedAndKeptOrReadAsStars) {
  Sweep(Golden("fuzz/corpus/stars/two.json"), [&](const std::string& bad) {
    ThroughTheStore("StarsData.json", bad, [&] {
      LevelWriter w;
      w.LoadStarsData();
      return !platform::LogContains("not a valid stars file");
    });
  });
}

TEST_F(SweepTest, PreferencesGoldenIsRefusedAndKeptOrReadAsPreferences) {
  Sweep(Golden("fuzz/corpus/prefs/typical.json"), [&](const std::string& bad) {
    ThroughTheStore("prefs.json", bad, [&] {
      platform::prefs::Reload();
      platform::prefs::HasKey("currentLevel");
      return !platform::LogContains("unreadable");
    });
  });
}

}  // namespace
