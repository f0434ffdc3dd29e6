// A data folder that stops taking writes: what the player earns stays in memory across levels
// and reaches the file once the folder takes writes again.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "content/runner.h"
#include "economy/player_info.h"
#include "folder_fixture.h"
#include "platform/data_folder.h"

namespace {

using UnsavedProfileTest = FolderTest;

content::RunnerOptions SmallGame(const std::string& dir) {
  content::RunnerOptions o;
  o.dataDir = dir;
  o.catalogueFile = std::string(TUBESORT_SOURCE_DIR) + "/tests/scene/data/levels_small.json";
  o.prefs = {{"IsTutorialOn", "0"}, {"EulaAccepted", "1"}};
  return o;
}

// Wins two levels, collecting each reward (every level is a new game scene and profile load).
void WinTwoLevels(content::Runner& runner) {
  std::ostringstream out;
  for (const char* line : {"tap PlayBtn", "until-idle 10", "play-plan", "wait 4", "tap CollectBtn", "until-idle 10",
                           "play-plan", "wait 4", "tap CollectBtn", "until-idle 10"}) {
    ASSERT_TRUE(runner.Execute(line, out)) << line << "\n" << out.str();
  }
}

int GemsOnFile() {
  PlayerInfo::ForgetUnsaved();
  const PlayerInfo p = PlayerInfo::Load();
  return p.GetGems() != nullptr ? p.GetGems()->Count() : -1;
}

TEST_F(UnsavedProfileTest, GemsEarnedWhileSavingFailsAreKeptAndSavedLater) {
  int writable = 0;
  {
    content::Runner runner(SmallGame(dir_ + "/writable"));
    ASSERT_TRUE(runner.Start());
    WinTwoLevels(runner);
    writable = runner.Dump()["gems"];
  }
  content::Runner runner(SmallGame(dir_ + "/failing"));
  ASSERT_TRUE(runner.Start());
  const int before = GemsOnFile();
  platform::SetWriteFaultHook([](size_t) { return false; });
  WinTwoLevels(runner);
  EXPECT_EQ(runner.Dump()["gems"], writable) << "gems lost while the folder took no writes";
  EXPECT_GT(writable, before);
  EXPECT_EQ(GemsOnFile(), before) << "nothing could be written";

  platform::SetWriteFaultHook(nullptr);
  std::ostringstream out;
  ASSERT_TRUE(runner.Execute("reload", out)) << out.str();
  ASSERT_TRUE(runner.Execute("until-idle 10", out)) << out.str();
  EXPECT_EQ(runner.Dump()["gems"], writable);
  EXPECT_EQ(GemsOnFile(), writable) << "saved once the folder took writes again";
}

}  // namespace
