// The headless runner's own faults: its script parser and a plan played across a scene reload.
#include <gtest/gtest.h>

#include <sstream>

#include "content/runner.h"
#include "folder_fixture.h"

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
      {"", true, Kind::None},          {"# note", true, Kind::None},       {"tap tube 3", true, Kind::TapTube},
      {"tap PlayBtn", true, Kind::Tap}, {"wait 0.5", true, Kind::Wait},     {"wait inf", false, Kind::None},
      {"wait nan", false, Kind::None},  {"wait 1e300", false, Kind::None},  {"frames 99999999", false, Kind::None},
      {"until-idle inf", false, Kind::None}, {"until-idle", true, Kind::UntilIdle}, {"tap tube x", false, Kind::None},
      {"set-pref a b", true, Kind::SetPref}, {"bogus", false, Kind::None},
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
}

}  // namespace
