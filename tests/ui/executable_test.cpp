// The game program itself, as `make play` starts it: a fresh data folder, a screenshot after
// two seconds, a clean exit with the profile and preferences written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data_folder.h"
#include "platform/process.h"
#include "platform/sdl/png_file.h"
#include "ui_harness.h"

namespace ui_test {
namespace {

namespace fs = std::filesystem;

// The game program with the software renderer and no sound; standard error goes with the output.
platform::ProcessResult RunGame(std::vector<std::string> args, bool softwareDriver = true) {
  args.insert(args.begin(), (fs::path(TUBESORT_BINARY_DIR) / "tubesort").string());
  platform::ProcessOptions options;
  options.env = {{"SDL_AUDIODRIVER", "dummy"}};
  if (softwareDriver) options.env.emplace_back("SDL_RENDER_DRIVER", "software");
  options.mergeErr = true;
  return platform::RunProcess(args, options);
}

TEST(Executable, StartsOnAFreshFolderAndTakesAScreenshot) {
  const fs::path exe = fs::path(TUBESORT_BINARY_DIR) / "tubesort";
  ASSERT_TRUE(fs::exists(exe)) << exe;
  const fs::path dir = fs::path(TUBESORT_BINARY_DIR) / "ui-data" / ("exe-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);  // a screenshot goes into a folder that is there
  const fs::path shot = dir / "shot.png";
  const platform::ProcessResult run = RunGame(
      {"--data-dir", (dir / "data").string(), "--size", "360x640", "--screenshot", shot.string(), "--after", "2", "--timing"});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("first frame"), std::string::npos) << run.out;

  const std::optional<platform::Picture> image = platform::sdl::LoadPng(shot.string());
  ASSERT_TRUE(image.has_value()) << "no screenshot";
  EXPECT_EQ(image->width, 360);
  EXPECT_EQ(image->height, 640);
  const platform::Picture& picture = *image;
  EXPECT_GT(InkShare(picture, 0, 0, picture.width, picture.height, 40.0f), 0.05f) << "a blank screen";
  // The exit wrote the preferences; a fresh player is still at the agreement, before any profile.
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.json"));
  fs::remove_all(dir);
}

// The game with a script, bounded in time (a script that never ends is a failure, not a hang).
platform::ProcessResult RunScript(const fs::path& dir, const std::string& script, std::vector<std::string> args = {}) {
  const fs::path file = dir / "script.txt";
  EXPECT_TRUE(platform::WriteFileAtomic(file.string(), script));
  args.insert(args.begin(), {"timeout", "60", (fs::path(TUBESORT_BINARY_DIR) / "tubesort").string(), "--data-dir",
                             (dir / "data").string(), "--size", "360x640", "--script", file.string(), "--timing"});
  platform::ProcessOptions options;
  options.env = {{"SDL_RENDER_DRIVER", "software"}, {"SDL_AUDIODRIVER", "dummy"}};
  options.mergeErr = true;
  return platform::RunProcess(args, options);
}

fs::path FreshFolder(const std::string& name, const std::string& prefs, const std::string& services = {}) {
  const fs::path dir = fs::path(TUBESORT_BINARY_DIR) / "ui-data" / (name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  EXPECT_TRUE(platform::WriteFileAtomic((dir / "data" / "prefs.json").string(), prefs));
  if (!services.empty()) {
    EXPECT_TRUE(platform::WriteFileAtomic((dir / "data" / "services.json").string(), services));
  }
  return dir;
}

// A script's wait counts frames at the frame step: under the consent panel, which stops game
// time, `wait 1` ends after 60 frames and the screenshot is of the next one.
TEST(Executable, ScriptWaitsCountFramesWhileTheConsentPanelStopsTime) {
  const fs::path dir = FreshFolder("script-consent", "{}", R"({"ads": {"consent": "applies"}})");
  const platform::ProcessResult run = RunScript(dir, "wait 1\nscreenshot " + (dir / "shot.png").string() + "\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("frames 61\n"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(dir / "shot.png"));
  fs::remove_all(dir);
}

// Both tutorial boards played by a script, a tap at a time with short waits: no tap lags or is
// lost, and the tutorial is done.
TEST(Executable, AScriptPlaysTheTutorialThrough) {
  const fs::path dir = FreshFolder("script-tutorial", R"({"EulaAccepted": 1})");
  std::string script = "wait 2\n";
  for (const int tube : {0, 2, 1, 0, 2, 1}) script += "tap tube " + std::to_string(tube) + "\nwait 0.55\n";
  script += "wait 1.5\n";
  for (const int tube : {0, 2, 1, 0, 1, 2}) script += "tap tube " + std::to_string(tube) + "\nwait 0.55\n";
  script += "wait 1\nquit\n";
  const platform::ProcessResult run = RunScript(dir, script);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::optional<std::string> prefs = platform::ReadWholeFile((dir / "data" / "prefs.json").string());
  ASSERT_TRUE(prefs.has_value());
  EXPECT_NE(prefs->find("\"IsTutorialOn\": 0"), std::string::npos) << *prefs;
  fs::remove_all(dir);
}

// `--randomize` deals level 5 anew: its board is drawn otherwise than the catalogue's deal.
TEST(Executable, RandomizeDealsTheBallsAnew) {
  auto boardOf = [](const std::string& name, std::vector<std::string> args) {
    const fs::path dir = FreshFolder(name, R"({"EulaAccepted": 1, "IsTutorialOn": 0, "currentLevel": 4, "maxLevelsPlayed": 4})");
    const fs::path shot = dir / "shot.png";
    const platform::ProcessResult run =
        RunScript(dir, "wait 1.5\ntap PlayBtn\nwait 2\nscreenshot " + shot.string() + "\nquit\n", std::move(args));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    std::optional<platform::Picture> picture = platform::sdl::LoadPng(shot.string());
    fs::remove_all(dir);
    return picture.value_or(platform::Picture{});
  };
  const platform::Picture dealt = boardOf("deal-catalogue", {});
  const platform::Picture random = boardOf("deal-random", {"--randomize"});
  ASSERT_EQ(dealt.width, 360);
  ASSERT_EQ(random.width, 360);
  // The board's band, between the top bar and the booster bar.
  const int y0 = 640 * 330 / 1920, y1 = 640 - 640 * 360 / 1920;
  float differing = 0;
  for (int y = y0; y < y1; y += 2) {
    for (int x = 0; x < 360; x += 2) {
      const Rgb a = Average(dealt, x, y, 0), b = Average(random, x, y, 0);
      differing += Distance(a, b) > 60.0f ? 1.0f : 0.0f;
    }
  }
  EXPECT_GT(differing / ((y1 - y0) / 2.0f * 180.0f), 0.01f) << "the same balls in the same places";
}

// A script's arrow keys move the focus as the real keys do: down focuses the menu's first button
// (the settings), Return opens the settings; there down reaches the gems bar (on the top layer,
// as a tap does), down again the sound switch, and Return switches the sound off.
TEST(Executable, ScriptArrowKeysMoveTheFocus) {
  const fs::path dir = fs::path(TUBESORT_BINARY_DIR) / "ui-data" / ("keys-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  ASSERT_TRUE(platform::WriteFileAtomic((dir / "data" / "prefs.json").string(), R"({"EulaAccepted": 1, "IsTutorialOn": 0})"));
  ASSERT_TRUE(platform::WriteFileAtomic((dir / "keys.txt").string(),
                                        "wait 1.5\nkey down\nwait 0.2\nkey return\nwait 0.6\nkey down\nwait 0.2\nkey down\n"
                                        "wait 0.2\nkey return\nwait 0.3\nquit\n"));
  const platform::ProcessResult run =
      RunGame({"--data-dir", (dir / "data").string(), "--size", "360x640", "--script", (dir / "keys.txt").string()});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::optional<std::string> prefs = platform::ReadWholeFile((dir / "data" / "prefs.json").string());
  ASSERT_TRUE(prefs.has_value());
  EXPECT_NE(prefs->find("\"SoundOn\": 0"), std::string::npos) << *prefs;
  fs::remove_all(dir);
}

// `--level-writer TARGET` plays through freshly dealt levels, writes the grown catalogue to the
// data folder, says where, and exits (long before the frame limit).
TEST(Executable, TheLevelWriterWritesNewLevelsToTheDataFolder) {
  const fs::path dir = fs::path(TUBESORT_BINARY_DIR) / "ui-data" / ("writer-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  ASSERT_TRUE(platform::WriteFileAtomic((dir / "data" / "prefs.json").string(), R"({"EulaAccepted": 1, "IsTutorialOn": 0})"));
  const platform::ProcessResult run = RunGame(
      {"--data-dir", (dir / "data").string(), "--size", "360x640", "--level-writer", "1002", "--frames", "3000", "--timing"});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const size_t at = run.out.find("frames ");
  ASSERT_NE(at, std::string::npos) << run.out;
  EXPECT_LT(std::atol(run.out.c_str() + at + 7), 3000) << "it went on after writing";
  const fs::path written = dir / "data" / "LevelsData.json";
  EXPECT_NE(run.out.find("the level writer wrote 1002 levels to " + written.string()), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(written));
  fs::remove_all(dir);
}

// The benchmark's busy board: 18 tubes with balls in flight, drawn by the game program.
TEST(Executable, DrawsTheBusyBoard) {
  const fs::path dir = fs::path(TUBESORT_BINARY_DIR) / "ui-data" / ("demo-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path shot = dir / "board.png";
  const platform::ProcessResult run = RunGame({"--demo", "--tubes", "18", "--data-dir", (dir / "data").string(), "--screenshot",
                                               shot.string(), "--after", "2.5", "--timing"});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::string& out = run.out;
  // The background, 18 tubes of two layers, 16 full tubes of 4 balls of two layers.
  const size_t drew = out.find("drew ");
  ASSERT_NE(drew, std::string::npos) << out;
  EXPECT_EQ(std::atoi(out.c_str() + drew + 5), 1 + 18 * 2 + 16 * 4 * 2) << out;
  const std::optional<platform::Picture> image = platform::sdl::LoadPng(shot.string());
  ASSERT_TRUE(image.has_value());
  Harness::KeepPicture(*image, "busy_board");
  fs::remove_all(dir);
}

// The virtual display's OpenGL draws on the processor (llvmpipe), or there is none: either way
// the frames go through the window surface, --timing says why, and the frame is the game's.
TEST(Executable, ARendererDrawingOnTheProcessorGivesWayToTheWindowSurface) {
  const fs::path dir = fs::path(TUBESORT_BINARY_DIR) / "ui-data" / ("path-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const fs::path shot = dir / "shot.png";
  const platform::ProcessResult run = RunGame(
      {"--data-dir", (dir / "data").string(), "--size", "360x640", "--screenshot", shot.string(), "--after", "1", "--timing"},
      false);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("frames shown through the window surface ("), std::string::npos) << run.out;
  const std::optional<platform::Picture> image = platform::sdl::LoadPng(shot.string());
  ASSERT_TRUE(image.has_value()) << "no screenshot";
  EXPECT_GT(InkShare(*image, 0, 0, image->width, image->height, 40.0f), 0.05f) << "a blank screen";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ui_test
