// The runner script that plays level 1 of the shipped catalogue.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "board/levels_data.h"
#include "content/game_scene.h"
#include "levels/game_manager.h"
#include "levels/ui_manager.h"
#include "platform/data_folder.h"
#include "platform/input.h"
#include "scene/scene_fixture.h"

namespace {

// The frames in which the primary pointer went down and up, and the frame of a button's click.
class PointerProbe : public platform::Component {
 public:
  // Update fills downs and ups by polling once a frame, while clicks is filled by the listener
  // that the tap test adds to PauseBtn. All three hold values of the same frameCount, so they can
  // be compared directly.
  std::vector<int64_t> downs, ups, clicks;
  void Update() override {
    if (platform::GetMouseButtonDown(0)) downs.push_back(platform::Time().frameCount);
    if (platform::GetMouseButtonUp(0)) ups.push_back(platform::Time().frameCount);
  }
};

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
  // The dump after the win shows no plan left (no move out of a now empty tube).
  EXPECT_NE(printed.find("\"plan\":[],\"levelCompleted\":true"), std::string::npos) << printed;
  EXPECT_NE(printed.find("currentLevel=1"), std::string::npos);
  EXPECT_NE(printed.find("maxLevelsPlayed=1"), std::string::npos);
  const platform::Json end = r.Dump();
  EXPECT_EQ(end["level"], 1);
  EXPECT_EQ(end["screen"], "game");
}

TEST_F(SceneTest, ATapPressesInOneFrameAndClicksInTheNext) {
  content::Runner& r = Start();
  ASSERT_TRUE(Do("tap PlayBtn"));
  r.Wait(0.5);
  PointerProbe* probe = platform::CreateGameObject("Probe")->AddComponent<PointerProbe>();
  UiManager::instance->pausePanel()->gameObject().SetActive(false);
  platform::FindObject("PauseBtn")->GetComponent<platform::Button>()->onClick.AddListener([probe] {
    probe->clicks.push_back(platform::Time().frameCount);
  });
  r.Frames(1);
  ASSERT_TRUE(Do("tap PauseBtn"));
  ASSERT_EQ(probe->downs.size(), 1u);
  ASSERT_EQ(probe->ups.size(), 1u);
  ASSERT_EQ(probe->clicks.size(), 1u);
  EXPECT_EQ(probe->ups[0], probe->downs[0] + 1) << "released in the frame after the press";
  EXPECT_EQ(probe->clicks[0], probe->ups[0]) << "the click comes with the release";
  EXPECT_TRUE(UiManager::instance->pausePanel()->gameObject().activeSelf());

  // A click that reloads the scene (restart) still reports a tap that landed.
  UiManager::instance->ClosePausePanel();
  ASSERT_TRUE(Do("tap RestartBtn"));
  r.Frames(2);
  EXPECT_EQ(platform::FindObject("Probe", true), nullptr) << "the scene was loaded again";
  EXPECT_NE(GameManager::GM, nullptr);
}

TEST_F(SceneTest, ScriptErrorsAreReported) {
  content::Runner& r = Start();
  std::istringstream script("tap tube 9\ntap NoSuchButton\nfly away\nwait x\n# a comment\n\ndump\n");
  std::ostringstream out;
  // The four bad lines are tube 9, NoSuchButton, fly away and wait x. The run goes on after each
  // failure, and the comment, the blank line and dump add nothing to the count.
  EXPECT_EQ(r.RunScript(script, out), 4);
  EXPECT_NE(out.str().find("error: no tube 9 on the board"), std::string::npos);
  EXPECT_NE(out.str().find("error: no shown object named NoSuchButton"), std::string::npos);
  EXPECT_NE(out.str().find("error: unknown command: fly away"), std::string::npos);
}

}  // namespace
