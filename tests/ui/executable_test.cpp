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
  const fs::path shot = dir / "shot.png";
  const platform::ProcessResult run = RunGame({"--data-dir", (dir / "data").string(), "--size", "360x640",
                                               "--screenshot", shot.string(), "--after", "2", "--timing"});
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

// `--level-writer TARGET` plays through freshly dealt levels and writes the grown catalogue to
// the data folder, saying where.
TEST(Executable, TheLevelWriterWritesNewLevelsToTheDataFolder) {
  const fs::path dir = fs::path(TUBESORT_BINARY_DIR) / "ui-data" / ("writer-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  ASSERT_TRUE(platform::WriteFileAtomic((dir / "data" / "prefs.json").string(), R"({"EulaAccepted": 1, "IsTutorialOn": 0})"));
  const platform::ProcessResult run = RunGame({"--data-dir", (dir / "data").string(), "--size", "360x640",
                                               "--level-writer", "1002", "--fixed-step", "0.05", "--frames", "300", "--fps", "0", "--no-vsync"});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const fs::path written = dir / "data" / "LevelsData.json";
  EXPECT_NE(run.out.find("the level writer wrote 1002 levels to " + written.string()), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(written));
  fs::remove_all(dir);
}

// The benchmark's busy board: 18 tubes with balls in flight, drawn by the game program.
TEST(Executable, DrawsTheBusyBoard) {
  const fs::path dir = fs::path(TUBESORT_BINARY_DIR) / "ui-data" / ("demo-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const fs::path shot = dir / "board.png";
  const platform::ProcessResult run = RunGame({"--demo", "--tubes", "18", "--data-dir", (dir / "data").string(),
                                               "--screenshot", shot.string(), "--after", "2.5", "--timing"});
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
  const platform::ProcessResult run =
      RunGame({"--data-dir", (dir / "data").string(), "--size", "360x640", "--screenshot", shot.string(), "--after",
               "1", "--timing"},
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
