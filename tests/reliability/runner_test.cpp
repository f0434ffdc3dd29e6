// The headless runner's own faults: its script parser, a plan played across a scene reload, and
// a game whose data folder stops taking writes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "content/runner.h"
#include "economy/player_info.h"
#include "folder_fixture.h"
#include "platform/data_folder.h"

namespace {

using RunnerTest = FolderTest;

content::RunnerOptions SmallGame(const std::string& dir) {
  content::RunnerOptions o;
  o.dataDir = dir;
  o.catalogueFile = std::string(TUBESORT_SOURCE_DIR) + "/tests/scene/data/levels_small.json";
  o.prefs = {{"IsTutorialOn", "0"}, {"EulaAccepted", "1"}};
  return o;
}

// The first tap of the plan lands on the pause panel's buttons and may reload the scene: the
// plan it was read from goes with the old scene.
TEST_F(RunnerTest, PlayPlanSurvivesATapThatReloadsTheScene) {
  content::Runner runner(SmallGame(dir_));
  ASSERT_TRUE(runner.Start());
  std::ostringstream out;
  for (const char* line : {"tap PlayBtn", "wait 0.5", "tap PauseBtn", "wait 0.5", "play-plan", "dump"}) runner.Execute(line, out);
  SUCCEED() << out.str();  // no use of freed memory (the sanitizer build checks)
}

TEST_F(RunnerTest, ScriptLinesAreParsedOrRefusedWithTheirReason) {
  using Kind = content::RunnerCommand::Kind;
  struct Case {
    const char* line;
    bool ok;
    Kind kind;
  };
  const Case cases[] = {
      {"", true, Kind::None},
      {"# note", true, Kind::None},
      {"tap tube 3", true, Kind::TapTube},
      {"tap PlayBtn", true, Kind::Tap},
      {"wait 0.5", true, Kind::Wait},
      {"wait inf", false, Kind::None},
      {"wait nan", false, Kind::None},
      {"wait 1e300", false, Kind::None},
      {"frames 99999999", false, Kind::None},
      {"until-idle inf", false, Kind::None},
      {"until-idle", true, Kind::UntilIdle},
      {"tap tube x", false, Kind::None},
      {"set-pref a b", true, Kind::SetPref},
      {"bogus", false, Kind::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    const auto parsed = content::ParseRunnerCommand(c.line, &error);
    ASSERT_EQ(parsed.has_value(), c.ok) << error;
    if (parsed) {
      EXPECT_EQ(parsed->kind, c.kind);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
  // A known command with the wrong words says its form, not "unknown command".
  for (const auto& [line, form] :
       {std::pair{"set-pref", "set-pref KEY VALUE"}, std::pair{"drag x", "drag NAME DX DY"}, std::pair{"pause now", "pause"}}) {
    std::string error;
    EXPECT_FALSE(content::ParseRunnerCommand(line, &error).has_value()) << line;
    EXPECT_EQ(error, std::string("usage: ") + form) << line;
  }
}

// Wins two levels, collecting each reward (every level is a new game scene and profile load).
void WinTwoLevels(content::Runner& runner) {
  std::ostringstream out;
  for (const char* line : {"tap PlayBtn", "until-idle 10", "play-plan", "wait 4", "tap CollectBtn", "until-idle 10", "play-plan",
                           "wait 4", "tap CollectBtn", "until-idle 10"}) {
    ASSERT_TRUE(runner.Execute(line, out)) << line << "\n" << out.str();
  }
}

int GemsOnFile() {
  PlayerInfo::ForgetUnsaved();
  const PlayerInfo p = PlayerInfo::Load();
  return p.GetGems() != nullptr ? p.GetGems()->Count() : -1;
}

// A data folder that stops taking writes: what the player earns stays in memory across levels
// and reaches the file once the folder takes writes again.
TEST_F(RunnerTest, GemsEarnedWhileSavingFailsAreKeptAndSavedLater) {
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
