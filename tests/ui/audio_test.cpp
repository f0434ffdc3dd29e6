// Sound reaches the audio device: with SDL's disk driver the mixed output lands in a file, and a
// click on a tube must put samples there (music off, so the board is silent before the click).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "board/container.h"
#include "board/container_manager.h"
#include "economy/app_constant.h"
#include "levels/ui_manager.h"
#include "platform/tween.h"
#include "ui_harness.h"

namespace ui_test {
namespace {

std::vector<int16_t> SamplesFrom(const std::string& path, std::uintmax_t fromByte) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(fromByte & ~std::uintmax_t{3}));
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> out(bytes.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[i * 2]) | (static_cast<uint8_t>(bytes[i * 2 + 1]) << 8));
  }
  return out;
}

int Peak(const std::vector<int16_t>& s, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  return peak;
}

// Frames for `seconds` of wall-clock time (the mixer plays in real time).
void RealTime(Harness& h, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    h.app().RunFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
  }
}

bool BoardUp() {
  const ContainerManager* cm = ContainerManager::CM;
  return UiManager::instance != nullptr && cm != nullptr && !cm->containers.empty() &&
         !AppConstant::isMainMenu(InputLock::Current());
}

TEST(Audio, TubeClickProducesSamples) {
  const std::string file = (std::filesystem::path(TUBESORT_BINARY_DIR) / "ui-audio.raw").string();
  HarnessOptions options;
  options.audioDriver = "disk";
  options.diskAudioFile = file;
  options.musicOn = false;
  options.returningPlayer = true;
  Harness h(options);
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  ASSERT_TRUE(h.app().hasSound()) << "the disk audio driver did not open";

  // Into a board (through the first screen or the main menu).
  ASSERT_TRUE(h.RunUntil([] { return UiManager::instance != nullptr; }, 10.0));
  for (int i = 0; i < 6 && !BoardUp(); ++i) {
    for (const char* name : {"AcceptBtn", "PlayBtn"}) {
      if (platform::GameObject* o = platform::FindObject(name)) {
        h.Click(*o);
        break;
      }
    }
    h.RunFor(1.0);
  }
  ASSERT_TRUE(BoardUp());
  h.RunFor(2.0);     // the balls land
  RealTime(h, 0.8);  // whatever the buttons played has ended

  const std::uintmax_t before = std::filesystem::file_size(file);
  ASSERT_GT(before, 44100u) << "the disk driver wrote nothing";
  Container* tube = ContainerManager::CM->GetContainer(0);
  ASSERT_NE(tube, nullptr);
  ASSERT_TRUE(h.Click(tube->gameObject()));
  RealTime(h, 0.6);
  EXPECT_TRUE(tube->isSelected);

  // 16-bit stereo: the quarter second before the click is silent, the samples after it are not.
  const size_t quarter = 44100 / 4 * 2;
  const std::vector<int16_t> tail = SamplesFrom(file, before > quarter * 2 ? before - quarter * 2 : 0);
  EXPECT_LT(Peak(tail, 0, quarter), 64) << "the board was not silent before the click";
  const std::vector<int16_t> after = SamplesFrom(file, before);
  EXPECT_GT(after.size(), 44100u / 4);
  EXPECT_GT(Peak(after, 0, after.size()), 500) << "no sound after the click";
}

}  // namespace
}  // namespace ui_test
