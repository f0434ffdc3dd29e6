// The level writer in the run: one writer kept across scene loads, the star records it holds
// shown by the level selection, and the in-game tool growing a catalogue from random deals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "board/levels_data.h"
#include "content/game_scene.h"
#include "content/runner.h"
#include "levels/level_writer_link.h"
#include "levels/levels_panel.h"
#include "levels/ui_manager.h"
#include "platform/data_folder.h"
#include "solver/level_writer.h"
#include "solver/solver_board.h"

namespace {

namespace fs = std::filesystem;

// A failed parse is reported but does not end the test; the caller then gets an empty catalogue,
// so it has to check that it finds what it needs.
LevelsData Shipped() {
  const auto text = platform::ReadWholeFile(content::DefaultCataloguePath());
  auto data = levels_json::ReadLevelsData(text.value_or(""));
  EXPECT_TRUE(data.has_value());
  return data.value_or(LevelsData{});
}

// Boots the whole game on a catalogue chosen by the test. SetUp makes just the data folder and
// leaves the start to the test, so files can be put there first for the game to find.
class LevelWriterInTheRun : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    dir_ = fs::temp_directory_path() / ("tubesort_writer_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    runner_.reset();
    fs::remove_all(dir_);
  }
  // The tutorial is off and the agreement accepted, so neither stands in the way of the taps.
  // randomize turns on random item spawning, from which the tool gets its deals.
  void Start(const std::string& catalogueFile, bool randomize) {
    content::RunnerOptions options;
    options.dataDir = dir_.string();
    options.catalogueFile = catalogueFile;
    options.randomizeItemSpawning = randomize;
    options.prefs = {{"IsTutorialOn", "0"}, {"EulaAccepted", "1"}};
    runner_ = std::make_unique<content::Runner>(options);
    ASSERT_TRUE(runner_->Start());
  }
  // Joins the two strings as they are, so the name has to begin with a slash.
  std::string DataFile(const char* name) const { return dir_.string() + name; }
  // Counts the objects that carry a keeper, leaving out those already destroyed but still met on
  // the walk.
  int Writers() {
    int count = 0;
    runner_->app().engine().ForEachObject([&](platform::GameObject& o) {
      if (o.GetComponent<LevelWriterKeeper>() != nullptr && !o.IsDestroyed()) ++count;
    });
    return count;
  }

  fs::path dir_;
  std::unique_ptr<content::Runner> runner_;
};

TEST_F(LevelWriterInTheRun, OneWriterKeepsTheCatalogueAndTheStarsAcrossSceneLoads) {
  // Star records from an earlier run: the level selection shows them.
  ASSERT_TRUE(platform::WriteFileAtomic(DataFile("/StarsData.json"),
                                        R"({"stars":[{"levelNumber":1,"starsValue":0.5},{"levelNumber":2,"starsValue":1.0}]})"));
  Start(content::DefaultCataloguePath(), false);
  LevelWriter* writer = LevelWriter::instance;
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(writer->levelsData.levels.size(), 1000u);
  ASSERT_TRUE(writer->starsData.has_value());
  EXPECT_EQ(writer->starsData->stars.size(), 2u);

  platform::CreateGameObject("LevelWriter")->AddComponent<LevelWriterKeeper>();  // removes itself
  runner_->Reload();
  runner_->Frames(2);
  EXPECT_EQ(LevelWriter::instance, writer);
  EXPECT_EQ(Writers(), 1);
  EXPECT_EQ(writer->levelsData.levels.size(), 1000u);

  ASSERT_TRUE(content::Runner::SetTypedPref("maxLevelsPlayed", "2", nullptr));
  std::string error;
  ASSERT_TRUE(runner_->Tap("LevelsTab", &error)) << error;
  runner_->Wait(0.3);
  ASSERT_TRUE(runner_->Tap("OpenLevelsBtn", &error)) << error;  // straight onto the first group's grid
  LevelsButtonDislay* grid = UiManager::instance->levelsPanel()->levelsButtonDisplay;
  std::vector<float> fills;
  for (platform::Transform* child : grid->content->children()) {
    if (fills.size() == 4) break;
    fills.push_back(child->gameObject().GetComponent<LevelButtonIndex>()->starsfill->fillAmount);
  }
  EXPECT_EQ(fills, (std::vector<float>{0.5f, 1.0f, 0.0f, 0.0f}));  // the third has no record
}

TEST_F(LevelWriterInTheRun, TheToolKeepsSolvableDealsNumberedOnAndWritesAtTheTarget) {
  // A one-level catalogue of five tubes and three colours, numbered 1.
  const LevelsData shipped = Shipped();
  // Takes the first shipped level of this shape, so the seed is a real deal and not one made up
  // here.
  auto five = std::find_if(shipped.levels.begin(), shipped.levels.end(),
                           [](const LevelContainers& l) { return l.containerCount == 5 && l.itemCount == 3; });
  ASSERT_NE(five, shipped.levels.end());
  LevelsData seed;
  seed.levels.push_back(*five);
  // Renumbered because its place in the shipped catalogue may be any; the numbers expected below
  // run on from 1.
  seed.levels[0].levelNumber = 1;
  const std::string seedFile = dir_.string() + "/seed.json";
  ASSERT_TRUE(platform::WriteFileAtomic(seedFile, levels_json::WriteLevelsData(seed)));

  Start(seedFile, true);
  ASSERT_NE(LevelWriter::instance, nullptr);
  // Set before the tool is switched on, so the target is in place at its first step. It is the
  // size the catalogue must have at the end, both in the file and in memory.
  LevelWriter::instance->levelsToWrite = 3;
  UiManager::instance->StartLevelWriter(true);
  // Waits in steps of 0.25 s for at most 120 steps, 30 s in all, and stops as soon as the file
  // appears. The number of deals needed is random, so no fixed wait would fit.
  for (int i = 0; i < 120 && !platform::FileExists(DataFile("/LevelsData.json")); ++i) runner_->Wait(0.25);
  ASSERT_TRUE(platform::FileExists(DataFile("/LevelsData.json")));
  const std::vector<std::string> log = runner_->TakeLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "Levels data saved at " + DataFile("/LevelsData.json")), log.end());

  const auto written = levels_json::ReadLevelsData(platform::ReadWholeFile(DataFile("/LevelsData.json")).value_or(""));
  ASSERT_TRUE(written.has_value());
  ASSERT_EQ(written->levels.size(), 3u);
  // The solver holds a pointer to this host, so one pair serves the whole loop and just the board
  // is exchanged before each solve.
  SnapshotSolverHost host;
  PuzzuleSolver solver(&host);
  for (size_t i = 0; i < written->levels.size(); ++i) {
    const LevelContainers& level = written->levels[i];
    SCOPED_TRACE(i);
    // Numbers follow positions without gaps: 1, 2, 3.
    EXPECT_EQ(level.levelNumber, static_cast<int>(i) + 1);
    EXPECT_EQ(level.containerCount, 5);
    EXPECT_EQ(level.itemCount, 3);
    std::map<ColorCode, int> counts;
    for (ColorCode c : level.items) ++counts[c];
    EXPECT_EQ(counts.size(), 3u);
    // Three colours of four items make 12 items in a level; a deal that lost or doubled an item
    // would show here.
    for (const auto& [colour, n] : counts) EXPECT_EQ(n, 4);
    std::string error;
    auto board = solver_board::BoardFromLevel(level, 4, &error);
    ASSERT_TRUE(board) << error;
    host.board = std::move(*board);
    // Solves the level again from what was written to the file, independently of the tool's own
    // verdict.
    EXPECT_TRUE(solver.PlayPuzzleSolverOnClick());
  }

  // The chain ends at the target: no further level, though the tool stays switched on.
  const nlohmann::ordered_json before = runner_->Dump();
  // Two more seconds are enough for a further deal to show as a changed level or a fourth entry,
  // if the chain still ran.
  runner_->Wait(2.0);
  EXPECT_EQ(runner_->Dump()["level"], before["level"]);
  EXPECT_EQ(LevelWriter::instance->levelsData.levels.size(), 3u);
  EXPECT_TRUE(LevelWriter::instance->levelWriterStarted);

  // Switched off, a scene load runs no step.
  UiManager::instance->StartLevelWriter(false);
  // The tool takes its steps on scene loads, so a reload is what would set it going again.
  runner_->Reload();
  runner_->Wait(1.0);
  EXPECT_EQ(LevelWriter::instance->levelsData.levels.size(), 3u);
}

// The runner's command starts the tool on a catalogue dealt in order: from then on the boards
// are dealt at random, and the command returns once the target level is written.
TEST_F(LevelWriterInTheRun, TheRunnersCommandDealsAtRandomUpToTheTarget) {
  LevelsData seed;
  seed.levels.push_back(Shipped().levels[4]);
  seed.levels[0].levelNumber = 1;
  const std::string seedFile = dir_.string() + "/seed.json";
  ASSERT_TRUE(platform::WriteFileAtomic(seedFile, levels_json::WriteLevelsData(seed)));
  Start(seedFile, false);
  std::ostringstream out;
  ASSERT_TRUE(runner_->Execute("start-level-writer 4", out)) << out.str();
  const auto written = levels_json::ReadLevelsData(platform::ReadWholeFile(DataFile("/LevelsData.json")).value_or(""));
  ASSERT_TRUE(written.has_value()) << "the catalogue was written when the command returned";
  ASSERT_EQ(written->levels.size(), 4u);
  int dealtAnew = 0;
  for (size_t i = 1; i < written->levels.size(); ++i) {
    EXPECT_EQ(written->levels[i].levelNumber, static_cast<int>(i) + 1);
    dealtAnew += written->levels[i].items != seed.levels[0].items ? 1 : 0;
  }
  EXPECT_GE(dealtAnew, 2) << "the kept boards are dealt at random, not copies of the catalogue's";
  EXPECT_FALSE(runner_->Execute("start-level-writer x", out));
}

TEST_F(LevelWriterInTheRun, WithoutABoardTheToolKeepsNothing) {
  // An empty catalogue: the level manager builds no board, so there is no deal to keep.
  const std::string emptyFile = dir_.string() + "/empty.json";
  // The text is a well-formed catalogue with no levels, so this is the case of an empty list and
  // not of a failed parse.
  ASSERT_TRUE(platform::WriteFileAtomic(emptyFile, R"({"levels":[]})"));
  Start(emptyFile, true);
  // Empties the start-up log, so the warning looked for below comes from switching the tool on.
  runner_->TakeLog();
  UiManager::instance->StartLevelWriter(true);
  runner_->Wait(1.0);
  const std::vector<std::string> log = runner_->TakeLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "[warning] Level writer: no board to keep; the tool stops"), log.end());
  EXPECT_TRUE(LevelWriter::instance->levelsData.levels.empty());
  EXPECT_FALSE(platform::FileExists(DataFile("/LevelsData.json")));
}

}  // namespace
