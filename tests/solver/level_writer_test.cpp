// The level writer's files (catalogue and stars: sources, fall-backs, log lines, atomic
// writes) and the steps of its in-game tool.
#include "solver/level_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/data_folder.h"
#include "platform/log.h"

namespace {

namespace fs = std::filesystem;
using C = ColorCode;

// Level numbers 7, 7, 3 are repeated and out of order on purpose, so code that looks a level up by
// number instead of by index gives wrong results in the tests. The text must also match the
// writer's own formatting exactly, because CatalogueWriting compares it byte for byte.
const char* const kCatalogue =
    R"({"levels":[{"levelNumber":7,"starsEarned":0.0,"containerCount":3,"itemCount":1,"items":[0,0,0,0]},)"
    R"({"levelNumber":7,"starsEarned":0.0,"containerCount":4,"itemCount":2,"items":[1,0,1,0,0,1,0,1]},)"
    R"({"levelNumber":3,"starsEarned":0.0,"containerCount":4,"itemCount":2,"items":[1,1,0,0,0,0,1,1]}]})";

class LevelWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    // The process id keeps parallel test processes apart and the counter keeps tests within one
    // process apart.
    dir_ = fs::temp_directory_path() / ("tubesort_level_writer_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    platform::SetPersistentDataPath(dir_.string());
    platform::ClearLogLines();
  }
  void TearDown() override {
    // The hook is global, so it is cleared here too, in case a test ends early with it still set;
    // later tests would otherwise fail to write.
    platform::SetWriteFaultHook(nullptr);
    fs::remove_all(dir_);
  }
  // Joins without adding a separator, so names must begin with a slash, as "/StarsData.json" does.
  std::string Path(const char* name) const { return dir_.string() + name; }
  void Put(const char* name, const std::string& text) { ASSERT_TRUE(platform::WriteFileAtomic(Path(name), text)); }
  std::string Read(const char* name) const { return platform::ReadWholeFile(Path(name)).value_or("<missing>"); }
  bool HasWarning() {
    for (const platform::LogLine& l : platform::TakeLogLines()) {
      if (l.level == platform::LogLevel::Warning) return true;
    }
    return false;
  }

  fs::path dir_;
};

TEST_F(LevelWriterTest, CatalogueSources) {
  {  // The shipped text wins; the data folder's file is never read.
    // Unparsable on purpose: reading it would log a warning, which the checks below would catch.
    Put(LevelWriter::kLevelsFile, "not json");
    LevelWriter w;
    w.levelsTextAsset = kCatalogue;
    const LevelsData d = w.LoadLevelsData();
    EXPECT_EQ(d.levels.size(), 3u);
    EXPECT_FALSE(platform::LogContains("Levels loaded from persistentDataPath"));
    EXPECT_FALSE(HasWarning());
  }
  {  // Without it, the data folder's file.
    // This writer has no levelsTextAsset, which is what sends it to the data folder.
    Put(LevelWriter::kLevelsFile, kCatalogue);
    LevelWriter w;
    EXPECT_EQ(w.LoadLevelsData().levels.size(), 3u);
    EXPECT_TRUE(platform::LogContains("Levels loaded from persistentDataPath " + Path("/LevelsData.json")));
  }
  {  // Neither: no levels.
    fs::remove(Path(LevelWriter::kLevelsFile));
    LevelWriter w;
    EXPECT_TRUE(w.LoadLevelsData().levels.empty());
  }
  {  // An empty "levels" array is a catalogue of no levels.
    LevelWriter w;
    w.levelsTextAsset = R"({"levels":[]})";
    EXPECT_TRUE(w.LoadLevelsData().levels.empty());
    EXPECT_FALSE(HasWarning());
  }
}

TEST_F(LevelWriterTest, ABadCatalogueIsRefusedAndLeftInPlace) {
  // In turn: cut-off JSON, "levels" that is not an array, text where a number belongs, a colour
  // out of range, and a top level that is not an object. One bad entry refuses the whole
  // catalogue.
  const std::vector<std::string> bad = {"{\"levels\":[", R"({"levels":{}})", R"({"levels":[{"itemCount":"two"}]})",
                                        R"({"levels":[{"items":[0,1,99]}]})", "[]"};
  for (const std::string& text : bad) {
    Put(LevelWriter::kLevelsFile, text);
    LevelWriter fromFile;
    EXPECT_TRUE(fromFile.LoadLevelsData().levels.empty()) << text;
    EXPECT_TRUE(HasWarning()) << text;
    // A bad catalogue keeps its name and bytes, unlike a bad stars file, which is moved to ".bad".
    EXPECT_EQ(Read(LevelWriter::kLevelsFile), text);

    LevelWriter fromAsset;
    fromAsset.levelsTextAsset = text;
    EXPECT_TRUE(fromAsset.LoadLevelsData().levels.empty()) << text;
    EXPECT_TRUE(HasWarning()) << text;
  }
}

TEST_F(LevelWriterTest, NewStarRecordsAreWrittenOnlyWhenAValueIsStored) {
  LevelWriter w;
  w.levelsTextAsset = kCatalogue;
  ASSERT_TRUE(w.Start());
  ASSERT_TRUE(w.starsData.has_value());
  ASSERT_EQ(w.starsData->stars.size(), 3u);
  EXPECT_EQ(w.starsData->stars[0].levelNumber, 7);
  EXPECT_EQ(w.starsData->stars[2].levelNumber, 3);
  for (const StarsData& s : w.starsData->stars) EXPECT_EQ(s.starsValue, 0.0f);
  EXPECT_FALSE(platform::FileExists(Path(LevelWriter::kStarsFile)));

  // Index 2 is the third record, whatever its level number.
  w.WriteStarsData(2, 0.5f);
  EXPECT_TRUE(platform::LogContains("Stars data saved at " + Path("/StarsData.json")));
  EXPECT_EQ(Read(LevelWriter::kStarsFile), R"({"stars":[{"levelNumber":7,"starsValue":0.0},{"levelNumber":7,"starsValue":0.0},)"
                                           R"({"levelNumber":3,"starsValue":0.5}]})");

  // Read back by the next run.
  LevelWriter next;
  next.levelsTextAsset = kCatalogue;
  EXPECT_EQ(next.LoadStarsData().stars[2].starsValue, 0.5f);
  EXPECT_TRUE(platform::LogContains("Stars loaded from persistentDataPath " + Path("/StarsData.json")));
}

TEST_F(LevelWriterTest, OutOfRangeAndNonNumbersStoreNothingButTheFileIsWritten) {
  LevelWriter w;
  w.levelsTextAsset = kCatalogue;
  ASSERT_TRUE(w.Start());
  w.WriteStarsData(1, 1.0f);
  const std::string before = Read(LevelWriter::kStarsFile);
  // Three records make 3 the first index past the end; 100 and -1 cover far above and below.
  for (int32_t level : {3, 100, -1}) {
    // Deleting the file first shows that the call writes it again even though it stores nothing;
    // identical content shows that no record changed.
    fs::remove(Path(LevelWriter::kStarsFile));
    w.WriteStarsData(level, 0.25f);
    EXPECT_EQ(Read(LevelWriter::kStarsFile), before) << level;
  }
  fs::remove(Path(LevelWriter::kStarsFile));
  platform::ClearLogLines();
  // NaN has no JSON number form. The record keeps its old value, a warning is logged and the file
  // is still written.
  w.WriteStarsData(0, std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(HasWarning());
  EXPECT_EQ(Read(LevelWriter::kStarsFile), before);
  // A missing list is made anew before storing.
  w.starsData.reset();
  w.WriteStarsData(0, 0.75f);
  ASSERT_TRUE(w.starsData.has_value());
  EXPECT_EQ(w.starsData->stars[0].starsValue, 0.75f);
  // The file held 1.0 for this index, so a zero here shows that the list is rebuilt from the
  // catalogue and not reloaded from disk.
  EXPECT_EQ(w.starsData->stars[1].starsValue, 0.0f);
}

TEST_F(LevelWriterTest, ABadStarsFileIsKeptAsideAndStartsAtZero) {
  for (const std::string& text : {std::string("{\"stars\":[1,2"), std::string(R"({"stars":[{"starsValue":"high"}]})")}) {
    // Removes the copy set aside in the previous round, so the comparison below sees this round's
    // text.
    fs::remove(Path(LevelWriter::kStarsFile).append(".bad"));
    Put(LevelWriter::kStarsFile, text);
    LevelWriter w;
    w.levelsTextAsset = kCatalogue;
    ASSERT_TRUE(w.Start());
    EXPECT_TRUE(HasWarning()) << text;
    ASSERT_EQ(w.starsData->stars.size(), 3u);
    EXPECT_EQ(platform::ReadWholeFile(Path(LevelWriter::kStarsFile) + ".bad").value_or("<missing>"), text);  // kept as it was
    // The bad file was moved, not copied: nothing is left under the normal name until the next
    // write.
    EXPECT_EQ(Read(LevelWriter::kStarsFile), "<missing>");
    w.WriteStarsData(0, 1.0f);
    // A separate writer reads the new file, which shows that the bad one no longer gets in the
    // way.
    LevelWriter next;
    next.levelsTextAsset = kCatalogue;
    EXPECT_EQ(next.LoadStarsData().stars[0].starsValue, 1.0f);
  }
}

TEST_F(LevelWriterTest, AShortStarsFileGrowsToTheCatalogueWhenALaterLevelIsRecorded) {
  Put(LevelWriter::kStarsFile, R"({"stars":[{"levelNumber":7,"starsValue":0.4}]})");
  LevelWriter w;
  w.levelsTextAsset = kCatalogue;
  ASSERT_TRUE(w.Start());
  // Start() takes the short list as it is; growing it waits until a later index is written.
  ASSERT_EQ(w.starsData->stars.size(), 1u);
  w.WriteStarsData(2, 1.0f);
  // Writing index 2 adds records 1 and 2 with level numbers from the catalogue (7 and 3), the
  // skipped one at zero. The first value was read as a 32-bit float, and 0.4 widened back to
  // double prints as 0.4000000059604645.
  EXPECT_EQ(Read(LevelWriter::kStarsFile),
            R"({"stars":[{"levelNumber":7,"starsValue":0.4000000059604645},{"levelNumber":7,"starsValue":0.0},)"
            R"({"levelNumber":3,"starsValue":1.0}]})");
}

TEST_F(LevelWriterTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
  LevelWriter w;
  w.levelsTextAsset = kCatalogue;
  ASSERT_TRUE(w.Start());
  w.WriteStarsData(0, 0.5f);
  const std::string before = Read(LevelWriter::kStarsFile);
  // A hook returning false makes the write fail. The old content must survive, because the new
  // text does not replace the file until it is complete.
  platform::SetWriteFaultHook([](size_t) { return false; });
  platform::ClearLogLines();
  w.WriteStarsData(0, 1.0f);
  EXPECT_FALSE(platform::LogContains("Stars data saved at"));
  EXPECT_TRUE(platform::LogContains("Stars data not saved at"));
  platform::SetWriteFaultHook(nullptr);
  EXPECT_EQ(Read(LevelWriter::kStarsFile), before);
}

TEST_F(LevelWriterTest, CatalogueWriting) {
  LevelWriter w;
  w.levelsTextAsset = kCatalogue;
  w.WriteLevelsData(w.LoadLevelsData());
  EXPECT_TRUE(platform::LogContains("Levels data saved at " + Path("/LevelsData.json")));
  EXPECT_EQ(Read(LevelWriter::kLevelsFile), kCatalogue);
}

// Starting claims the shared instance, not constructing. Other tests start a new writer after an
// earlier one has gone out of scope, so the claim has to end with its owner.
TEST_F(LevelWriterTest, OnlyTheFirstWriterStarts) {
  LevelWriter first;
  LevelWriter second;
  EXPECT_TRUE(first.Start());
  EXPECT_FALSE(second.Start());
  EXPECT_EQ(LevelWriter::instance, &first);
}

// The scene side of the tool: a board that the solver solves or not, and the level changes.
class FakeScene {
 public:
  LevelWriterHost Host() {
    return {[this] { return &board; }, [this] { return solvable; }, [this] { ++nextLevels; }, [this] { ++resets; },
            [this](float delaySeconds) { delays.push_back(delaySeconds); }};
  }

  // Five tubes, three of them dealt; the deal is the filled tubes' balls, bottom first.
  BoardState board{{{2, {C::RED, C::BLUE}}, {2, {C::GREEN, C::RED}}, {2, {C::BLUE, C::GREEN}}, {2, {}}, {2, {}}}, 3};
  std::vector<ColorCode> items = {C::RED, C::BLUE, C::GREEN, C::RED, C::BLUE, C::GREEN};
  bool solvable = true;
  int nextLevels = 0;
  int resets = 0;
  std::vector<float> delays;
};

TEST_F(LevelWriterTest, ToolKeepsSolvedBoardsNumberedOnAndStopsAtTheTarget) {
  FakeScene scene;
  LevelWriter w;
  w.levelsTextAsset = kCatalogue;
  ASSERT_TRUE(w.Start());
  w.SetHost(scene.Host());
  w.levelsToWrite = 5;

  w.OnSceneLoaded();  // not started: nothing scheduled
  EXPECT_TRUE(scene.delays.empty());

  w.StartLevelWriter(true);  // runs one step at once
  ASSERT_EQ(w.levelsData.levels.size(), 4u);
  const LevelContainers& kept = w.levelsData.levels.back();
  EXPECT_EQ(kept.levelNumber, 4);  // after the last level's number (3)
  EXPECT_EQ(kept.containerCount, 5);
  EXPECT_EQ(kept.itemCount, 3);
  EXPECT_EQ(kept.items, scene.items);
  EXPECT_EQ(scene.nextLevels, 1);

  w.OnSceneLoaded();
  EXPECT_EQ(scene.delays, (std::vector<float>{0.5f}));

  scene.solvable = false;  // dealt again, not kept
  w.Run();
  EXPECT_EQ(w.levelsData.levels.size(), 4u);
  EXPECT_EQ(scene.resets, 1);

  scene.solvable = true;  // number 5 reaches the target: written, no next level
  w.Run();
  EXPECT_EQ(w.levelsData.levels.size(), 5u);
  EXPECT_EQ(scene.nextLevels, 1);
  EXPECT_TRUE(platform::LogContains("Levels data saved at"));
  EXPECT_TRUE(w.levelWriterStarted);
  const auto saved = levels_json::ReadLevelsData(Read(LevelWriter::kLevelsFile));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->levels.size(), 5u);

  w.StartLevelWriter(false);
  w.OnSceneLoaded();
  EXPECT_EQ(scene.delays.size(), 1u);
}

}  // namespace
