// The three programs' command lines: every fault a newcomer met, as the exit code and the message.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/data_folder.h"
#include "platform/process.h"

namespace {

namespace fs = std::filesystem;

// Runs one of the built programs to its end and hands back its exit code and both output streams.
// The arguments are taken by value so that the full program path can be put in front of them.
// SDL's dummy drivers let the windowed program run on a machine with no display or sound device.
platform::ProcessResult RunTool(const std::string& program, std::vector<std::string> args) {
  args.insert(args.begin(), (fs::path(TUBESORT_BINARY_DIR) / program).string());
  platform::ProcessOptions options;
  options.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
  return platform::RunProcess(args, options);
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tubesort-cli-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    ASSERT_TRUE(platform::WriteFileAtomic(File("broken.json"), "{\"levels\": [1"));
    ASSERT_TRUE(platform::WriteFileAtomic(File("empty.json"), "{\"levels\": []}"));
    // Two small levels of our own.
    ASSERT_TRUE(platform::WriteFileAtomic(
        File("two.json"), R"({"levels":[{"levelNumber":1,"containerCount":3,"itemCount":2,"items":[0,1,0,1,1,0,1,0]},)"
                          R"({"levelNumber":2,"containerCount":4,"itemCount":2,"items":[3,7,3,7,7,3,7,3]}]})"));
    ASSERT_EQ(::mkfifo(File("fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", File("zero"));
    std::ofstream(File("huge.txt")).close();
    fs::resize_file(File("huge.txt"), 440u << 20);  // sparse: no disk
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string File(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(CommandLine, UsageErrorsExitWithTwoAndSayWhatIsWrong) {
  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"tubesort-headless", {"--seed", "abc"}, "--seed: must be a whole number from 0 to"},
      {"tubesort-headless", {"--bogus"}, "not expected: --bogus"},
      {"tubesort-headless", {"--print-board", "--level", "abc"}, "--level: must be a whole number from 1 to"},
      {"tubesort-headless", {"--print-board", "--level", "0"}, "--level: must be a whole number from 1 to"},
      {"tubesort-headless", {"--print-board", "--level", "3", "--catalogue", File("two.json")}, "has 2 levels"},
      {"tubesort-headless", {"--pref", "IsTutorialOn"}, "--pref takes KEY=VALUE, not 'IsTutorialOn'"},
      {"tubesort-headless",
       {"--catalogue", File("broken.json")},
       "the level catalogue " + File("broken.json") + " is not a level catalogue"},
      {"tubesort-headless", {"--catalogue", File("empty.json")}, File("empty.json") + " holds no level"},
      {"tubesort-headless", {"--catalogue", File("missing.json")}, File("missing.json") + " cannot be read"},
      {"tubesort", {"--frames", "abc"}, "--frames: must be a whole number from 0 to"},
      {"tubesort", {"--after", "abc"}, "--after: must be a number from 0 to 3600, not 'abc'"},
      {"tubesort", {"--demo", "--tubes", "50"}, "--tubes: must be a whole number from 3 to 18, not '50'"},
      {"tubesort", {"--tubes", "5"}, "--tubes requires --demo"},
      {"tubesort", {"--size", "12x"}, "a size is written WxH"},
      {"tubesort", {"--fps", "-1"}, "--fps: must be a whole number from 0 to 1000"},
      {"tubesort", {"--bogus"}, "not expected: --bogus"},
      {"tubesort", {"--catalogue", File("broken.json")}, File("broken.json") + " is not a level catalogue"},
      {"tubesort", {"--screenshot", "/nonexistent/dir/x.png"}, "--screenshot: the folder /nonexistent/dir does not exist"},
      {"tubesort", {"--level-writer", "0"}, "--level-writer: must be a whole number from 1 to"},
      {"tubesort", {"--level-writer", "next"}, "--level-writer: must be a whole number from 1 to"},
      // Values the run used to warn about and go on past.
      {"tubesort-headless", {"--pref", "EulaAccepted=abc"}, "--pref: preference EulaAccepted takes an integer, not 'abc'"},
      {"tubesort-headless", {"--sim-ads", "fill_rate=2"}, "--sim-ads: fill_rate=2: takes a chance from 0 to 1"},
      {"tubesort-headless", {"--sim-ads", "foo=bar"}, "--sim-ads: foo=bar: unknown setting"},
      {"tubesort-headless", {"--sim-store", "outcome=maybe"}, "--sim-store: outcome: unknown outcome maybe"},
      {"tubesort-headless", {"--data-dir", ""}, "--data-dir: takes a folder, not an empty text"},
      {"tubesort", {"--sim-ads", "foo=bar"}, "--sim-ads: foo=bar: unknown setting"},
      {"tubesort", {"--sim-store", "outcome=maybe"}, "--sim-store: outcome: unknown outcome maybe"},
      {"tubesort", {"--data-dir", ""}, "--data-dir: takes a folder, not an empty text"},
      {"tubesort-headless", {dir_.string()}, dir_.string() + " is a folder, not a script"},
      {"tubesort", {"--script", dir_.string()}, dir_.string() + " is a folder, not a script"},
      // A script is read whole before the window opens: an endless one is refused, not waited on.
      {"tubesort", {"--script", File("fifo")}, "cannot read " + File("fifo") + " (not a regular file)"},
      {"tubesort", {"--script", File("zero")}, "cannot read " + File("zero") + " (not a regular file)"},
      {"tubesort", {"--script", File("huge.txt")}, "more than the 16777216 allowed"},
      {"tubesort-levels", {"solve", "--bogus", "ab,"}, "not expected: --bogus"},
      {"tubesort-levels", {"generate", "--seed", "abc"}, "--seed: must be a whole number"},
      {"tubesort-levels", {"solve", "--catalogue", File("two.json"), "--level", "abc"}, "--level: must be a whole number"},
  };
  for (const Case& c : cases) {
    const platform::ProcessResult r = RunTool(c.program, c.args);
    std::string line = c.program;
    for (const std::string& a : c.args) line += " " + a;
    EXPECT_EQ(r.exitCode, 2) << line << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << line << "\n" << r.err;
    EXPECT_TRUE(r.out.empty()) << line << ": errors go to standard error";
  }
}

TEST_F(CommandLine, HelpAndVersionGoToStandardOutputAndExitZero) {
  for (const std::string program : {"tubesort", "tubesort-headless", "tubesort-levels", "tubesort-artsheet"}) {
    const platform::ProcessResult r = RunTool(program, {"--help"});
    EXPECT_EQ(r.exitCode, 0) << program;
    EXPECT_NE(r.out.find("Usage: " + program), std::string::npos) << program << ": " << r.out;
    EXPECT_TRUE(r.err.empty()) << program;
    // Labels only: no "TEXT", no validator's range glued on ("N:from 0 to 9").
    EXPECT_EQ(r.out.find("TEXT"), std::string::npos) << program << ": " << r.out;
    EXPECT_EQ(r.out.find(":from"), std::string::npos) << program << ": " << r.out;
    EXPECT_EQ(r.out.find("KEY=VALUE:"), std::string::npos) << program << ": " << r.out;
    const platform::ProcessResult v = RunTool(program, {"--version"});
    EXPECT_EQ(v.exitCode, 0) << program;
    EXPECT_EQ(v.out.rfind(program + " " + TUBESORT_VERSION, 0), 0u) << program << ": " << v.out;
  }
  // --help is not a folder to write the art sheet into.
  EXPECT_FALSE(fs::exists("--help"));
}

// A data folder that takes no writes, or cannot be made, is one warning naming it, however many
// files a level writes there; the game goes on.
TEST_F(CommandLine, AFolderThatTakesNoWritesIsOneLine) {
  struct Case {
    std::string dataDir;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"/proc/no-such-folder", "cannot make the data folder /proc/no-such-folder"},
      {"/proc/self/fdinfo", "the folder /proc/self/fdinfo takes no writes"},
  };
  for (const Case& c : cases) {
    platform::ProcessOptions options;
    options.input = "tap PlayBtn\nuntil-idle 10\nplay-plan\nwait 4\ntap CollectBtn\nuntil-idle 10\nplay-plan\nwait 4\n";
    options.env = {{"TUBESORT_LOG", ""}};
    const platform::ProcessResult r =
        platform::RunProcess({(fs::path(TUBESORT_BINARY_DIR) / "tubesort-headless").string(), "--data-dir", c.dataDir, "--pref",
                              "IsTutorialOn=0", "--pref", "EulaAccepted=1", "--catalogue", File("two.json")},
                             options);
    EXPECT_EQ(r.exitCode, 0) << c.dataDir << "\n" << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.dataDir << ":\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// Levels are counted from 1 by both tools, and the runner's --level 2 is the level the tool's
// --level 2 solves.
TEST_F(CommandLine, LevelsCountFromOne) {
  // Level 2 of two.json has four tubes and starts 3, 7, 3, 7, which print as RED BLUE RED BLUE.
  // Counting from zero would ask for a third level.
  const platform::ProcessResult board =
      RunTool("tubesort-headless", {"--print-board", "--level", "2", "--catalogue", File("two.json")});
  ASSERT_EQ(board.exitCode, 0) << board.err;
  // rfind with position 0 can match only at the very start, so this is a test for a prefix.
  EXPECT_EQ(board.out.rfind("level 2: 4 tubes, 2 colours", 0), 0u) << board.out;
  EXPECT_NE(board.out.find("tube 0: RED BLUE RED BLUE"), std::string::npos) << board.out;
  const platform::ProcessResult first =
      RunTool("tubesort-headless", {"--print-board", "--level", "1", "--catalogue", File("two.json")});
  EXPECT_EQ(first.out.rfind("level 1: 3 tubes", 0), 0u) << first.out;
}

// What a script may tap and type, without reading the source.
TEST_F(CommandLine, ListShowsTheTappableElementsAndTheKeys) {
  platform::ProcessOptions options;
  options.input = "list\ntap PlayBtn\nuntil-idle 10\nlist\nkey tab\nlist\n";
  const platform::ProcessResult r =
      platform::RunProcess({(fs::path(TUBESORT_BINARY_DIR) / "tubesort-headless").string(), "--pref", "IsTutorialOn=0", "--pref",
                            "EulaAccepted=1", "--catalogue", File("two.json")},
                           options);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("screen main_menu, level 1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  PlayBtn  "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("screen game, level 1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("tap tube N: 0 to 2"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("key K: 0 1 2 3 4 5 6 7 8 9 u h escape tab up down left right return space"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(focused)"), std::string::npos) << "Tab focused nothing:\n" << r.out;
}

}  // namespace
