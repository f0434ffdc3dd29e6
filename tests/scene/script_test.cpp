// The runner script that plays level 1 of the shipped catalogue.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/game_scene.h"
#include "levels/levels_data.h"
#include "platform/data_folder.h"
#include "scene/scene_fixture.h"

namespace {

TEST_F(SceneTest, PlayLevelOneScriptOnTheShippedCatalogue) {
  content::RunnerOptions o = Options();
  o.catalogueFile = content::DefaultCataloguePath();
  content::Runner& r = Start(o);
  // The board is level 1 of the shipped catalogue, filled bottom first.
  const std::optional<std::string> text = platform::ReadWholeFile(o.catalogueFile);
  ASSERT_TRUE(text.has_value());
  const std::optional<LevelsData> catalogue = levels_json::ReadLevelsData(*text);
  ASSERT_TRUE(catalogue.has_value());
  const LevelContainers& first = catalogue->levels.at(0);
  const platform::Json start = r.Dump();
  ASSERT_EQ(static_cast<int>(start["tubes"].size()), first.containerCount);
  for (int t = 0; t < first.itemCount; ++t) {
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(start["tubes"][static_cast<size_t>(t)][static_cast<size_t>(i)],
                std::string(ColorCodeName(first.items[static_cast<size_t>(t * 4 + i)])));
    }
  }

  std::ifstream script(std::string(TUBESORT_SOURCE_DIR) + "/tests/scripts/play_level1.txt");
  ASSERT_TRUE(script.good());
  std::ostringstream out;
  EXPECT_EQ(r.RunScript(script, out), 0) << out.str();
  const std::string printed = out.str();
  EXPECT_NE(printed.find("\"levelCompleted\":true"), std::string::npos);
  EXPECT_NE(printed.find("currentLevel=1"), std::string::npos);
  EXPECT_NE(printed.find("maxLevelsPlayed=1"), std::string::npos);
  const platform::Json end = r.Dump();
  EXPECT_EQ(end["level"], 1);
  EXPECT_EQ(end["screen"], "game");
}

TEST_F(SceneTest, ScriptErrorsAreReported) {
  content::Runner& r = Start();
  std::istringstream script("tap tube 9\ntap NoSuchButton\nfly away\nwait x\n# a comment\n\ndump\n");
  std::ostringstream out;
  EXPECT_EQ(r.RunScript(script, out), 4);
  EXPECT_NE(out.str().find("error: no tube 9 on the board"), std::string::npos);
  EXPECT_NE(out.str().find("error: no shown object named NoSuchButton"), std::string::npos);
  EXPECT_NE(out.str().find("error: unknown command: fly away"), std::string::npos);
}

}  // namespace
