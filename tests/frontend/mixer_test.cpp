// The audio device on SDL's dummy driver (real mixing, no sound card): channels, loops,
// one-shots, pause, a machine without sound, and the clips' conversion to the device's rate.
#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include <memory>
#include <thread>

#include "platform/log.h"

namespace platform::sdl {
namespace {

std::shared_ptr<const AudioClip> Beep(float seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "beep";
  clip->sampleRate = 22050;
  clip->samples.assign(static_cast<size_t>(seconds * 22050), 1000);
  return clip;
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

class MixerTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    device = MixerAudioDevice::Open();
    if (!device) GTEST_SKIP() << "SDL's dummy audio driver did not open";
  }
  std::unique_ptr<MixerAudioDevice> device;
};

TEST_F(MixerTest, LoopsKeepPlayingAndShortClipsEnd) {
  device->Play(1, Beep(0.05f), true, 0.5f);
  device->Play(2, Beep(0.05f), false, 0.5f);
  EXPECT_TRUE(device->IsPlaying(1));
  EXPECT_TRUE(device->IsPlaying(2));
  EXPECT_FALSE(device->IsPlaying(3)) << "a channel never used";
  Sleep(0.6);
  EXPECT_TRUE(device->IsPlaying(1)) << "the loop goes on";
  EXPECT_FALSE(device->IsPlaying(2)) << "the clip ended";
  device->Stop(1);
  EXPECT_FALSE(device->IsPlaying(1));
}

TEST_F(MixerTest, OneShotsOverlapWithoutTakingTheChannel) {
  device->PlayOneShot(1, Beep(0.3f), 0.2f);
  device->PlayOneShot(1, Beep(0.3f), 0.2f);
  EXPECT_FALSE(device->IsPlaying(1)) << "one-shots are not the channel's clip";
  device->SetVolume(1, 0.0f);  // muting reaches the playing one-shots too
  device->Play(1, Beep(0.3f), false, 1.0f);
  EXPECT_TRUE(device->IsPlaying(1)) << "Play beside the one-shots";
  // An empty clip plays nothing and breaks nothing.
  device->PlayOneShot(2, std::make_shared<AudioClip>(), 1.0f);
  device->Play(2, nullptr, true, 1.0f);
  EXPECT_FALSE(device->IsPlaying(2));
}

TEST_F(MixerTest, PauseHoldsEverythingUntilResumed) {
  device->SetPaused(true);
  device->Play(1, Beep(0.05f), false, 1.0f);  // started while paused: held too
  Sleep(0.3);
  EXPECT_TRUE(device->IsPlaying(1)) << "held by the pause";
  device->SetPaused(false);
  Sleep(0.6);
  EXPECT_FALSE(device->IsPlaying(1));
}

// What the device mixed, read back from SDL's disk driver: a long loop (converted as it plays)
// at half volume with a short one-shot (converted once) over its start.
TEST(MixerOutput, StreamedLoopAndOneShotReachTheOutputAtTheirVolume) {
  const std::string file = testing::TempDir() + "mixer-output.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  std::unique_ptr<MixerAudioDevice> device = MixerAudioDevice::Open();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!device) GTEST_SKIP() << "SDL's disk audio driver did not open";
  auto loop = std::make_shared<AudioClip>();
  loop->sampleRate = 22050;
  loop->samples.assign(static_cast<size_t>(MixerAudioDevice::kStreamedSeconds + 1) * 22050, 8000);
  device->Play(1, loop, true, 0.5f);
  device->PlayOneShot(2, Beep(0.05f), 1.0f);
  Sleep(0.4);
  EXPECT_TRUE(device->IsPlaying(1));
  device.reset();
  std::ifstream in(file, std::ios::binary);
  std::vector<int16_t> out;
  for (int16_t s = 0; in.read(reinterpret_cast<char*>(&s), sizeof s);) out.push_back(s);
  // From the first sound (the device may have written silence before the clips came).
  size_t start = 0;
  while (start < out.size() && out[start] == 0) ++start;
  const size_t channels = 2;
  ASSERT_GT(out.size(), start + 8000 * channels) << "a fifth of a second";
  // Well into the one-shot (0.05 s at 44.1 kHz is 2205 frames), then after it.
  EXPECT_NEAR(out[start + 1000 * channels], 4000 + 1000, 60) << "the loop at half volume and the beep";
  EXPECT_EQ(out[start + 1000 * channels + 1], out[start + 1000 * channels]) << "both channels alike";
  EXPECT_NEAR(out[start + 6000 * channels], 4000, 60) << "the loop alone";
  std::remove(file.c_str());
}

TEST(ConvertClip, ResamplesTheWholeClipToTheDeviceRateAtItsLevel) {
  AudioClip clip;
  clip.sampleRate = 22050;
  clip.samples.assign(33075, 1000);  // 1.5 s: several pieces through the converter
  const std::vector<int16_t> out = ConvertClip(clip, 44100);
  ASSERT_FALSE(out.empty());
  EXPECT_NEAR(static_cast<double>(out.size()), 66150.0, 8.0) << "the tail too";
  EXPECT_NEAR(out[out.size() / 2], 1000, 10);
  EXPECT_EQ(ConvertClip(clip, 22050), clip.samples) << "at the device's rate already: as it is";
  EXPECT_TRUE(ConvertClip(AudioClip{}, 44100).empty());
}

TEST(MixerOpen, NoSoundDeviceGivesNoDeviceAndOneLogLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ClearLogLines();
  EXPECT_EQ(MixerAudioDevice::Open(), nullptr);
  EXPECT_TRUE(LogContains("running silent"));
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace platform::sdl
