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
platform::ProcessResult RunGame(std::vector<std::string> args) {
  args.insert(args.begin(), (fs::path(TUBESORT_BINARY_DIR) / "tubesort").string());
  platform::ProcessOptions options;
  options.env = {{"SDL_RENDER_DRIVER", "software"}, {"SDL_AUDIODRIVER", "dummy"}};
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

// The benchmark's busy board: 18 tubes with balls in flight, drawn by the game program.
TEST(Executable, DrawsTheBusyBoard) {
  const fs::path dir = fs::path(TUBESORT_BINARY_DIR) / "ui-data" / ("demo-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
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

}  // namespace
}  // namespace ui_test
