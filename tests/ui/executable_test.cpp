// The game program itself, as `make play` starts it: a fresh data folder, a screenshot after
// two seconds, a clean exit with the profile and preferences written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/png.h"
#include "platform/data_folder.h"
#include "ui_harness.h"

namespace ui_test {
namespace {

namespace fs = std::filesystem;

std::string RunCommand(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return out;
  }
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  status = pclose(pipe);
  return out;
}

TEST(Executable, StartsOnAFreshFolderAndTakesAScreenshot) {
  const fs::path exe = fs::path(TUBESORT_BINARY_DIR) / "tubesort";
  ASSERT_TRUE(fs::exists(exe)) << exe;
  const fs::path dir = fs::path(TUBESORT_BINARY_DIR) / "ui-data" / ("exe-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const fs::path shot = dir / "shot.png";
  // Paths of our own build folder: no outside input reaches the command line.
  const std::string command = "SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy '" + exe.string() +
                              "' --data-dir '" + (dir / "data").string() + "' --size 360x640 --screenshot '" +
                              shot.string() + "' --after 2 --timing 2>&1";
  int status = 0;
  const std::string out = RunCommand(command, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("first frame"), std::string::npos) << out;

  const std::optional<std::string> bytes = platform::ReadWholeFile(shot.string());
  ASSERT_TRUE(bytes.has_value()) << "no screenshot";
  const std::optional<content::ArtImage> image = content::DecodePng(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 360);
  EXPECT_EQ(image->height, 640);
  platform::Picture picture;
  picture.width = image->width;
  picture.height = image->height;
  picture.rgba = image->rgba;
  EXPECT_GT(InkShare(picture, 0, 0, picture.width, picture.height, 40.0f), 0.05f) << "a blank screen";
  // The exit wrote the player's files.
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.json"));
  EXPECT_TRUE(fs::exists(dir / "data" / "PlayerInfo.txt"));
  fs::remove_all(dir);
}

// The benchmark's busy board: 18 tubes with balls in flight, drawn by the game program.
TEST(Executable, DrawsTheBusyBoard) {
  const fs::path exe = fs::path(TUBESORT_BINARY_DIR) / "tubesort";
  const fs::path dir = fs::path(TUBESORT_BINARY_DIR) / "ui-data" / ("demo-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const fs::path shot = dir / "board.png";
  const std::string command = "SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy '" + exe.string() +
                              "' --demo --tubes 18 --data-dir '" + (dir / "data").string() + "' --screenshot '" +
                              shot.string() + "' --after 2.5 --timing 2>&1";
  int status = 0;
  const std::string out = RunCommand(command, status);
  ASSERT_EQ(status, 0) << out;
  // The background, 18 tubes of two layers, 16 full tubes of 4 balls of two layers.
  const size_t drew = out.find("drew ");
  ASSERT_NE(drew, std::string::npos) << out;
  EXPECT_EQ(std::atoi(out.c_str() + drew + 5), 1 + 18 * 2 + 16 * 4 * 2) << out;
  const std::optional<std::string> bytes = platform::ReadWholeFile(shot.string());
  ASSERT_TRUE(bytes.has_value());
  const std::optional<content::ArtImage> image = content::DecodePng(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  ASSERT_TRUE(image.has_value());
  platform::Picture picture;
  picture.width = image->width;
  picture.height = image->height;
  picture.rgba = image->rgba;
  Harness::KeepPicture(picture, "busy_board");
  fs::remove_all(dir);
}

TEST(Executable, RefusesBadOptions) {
  const fs::path exe = fs::path(TUBESORT_BINARY_DIR) / "tubesort";
  int status = 0;
  const std::string out = RunCommand("'" + exe.string() + "' --size 12x 2>&1", status);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("usage"), std::string::npos) << out;
}

}  // namespace
}  // namespace ui_test
