/*
 * Exercises the process-wide registries and settings: pictures, templates and clips by path, sound
 * through the headless device, and screen options. These outlive a single test, so the tests reset
 * what they rely on before using it. The audio test drives sources on a game object and then reads
 * back what reached the device.
 */
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/device.h"
#include "platform/headless/headless_audio.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace platform {
namespace {

TEST(Resources, RegisteredLoadedOrMissing) {
  ClearResources();
  ClearLogLines();
  auto picture = std::make_shared<Picture>();
  picture->width = 2;
  picture->height = 1;
  // Two by one pixels at four bytes each make eight bytes.
  picture->rgba.assign(8, 255);
  RegisterPicture("SpriteTypes/STAR/SHAPE", picture);
  EXPECT_EQ(LoadPicture("SpriteTypes/STAR/SHAPE"), picture);
  EXPECT_EQ(LoadPicture("SpriteTypes/STAR/DETAIL"), nullptr);
  EXPECT_TRUE(LogContains("Missing picture: SpriteTypes/STAR/DETAIL"));

  int loads = 0;
  // The loader answers for one path only. Counting its calls shows that three lookups of "BG1"
  // reach it once.
  SetPictureLoader([&](std::string_view path) -> std::shared_ptr<const Picture> {
    ++loads;
    return path == "BG1" ? std::make_shared<Picture>() : nullptr;
  });
  EXPECT_NE(LoadPicture("BG1"), nullptr);
  EXPECT_EQ(LoadPicture("BG1"), LoadPicture("BG1"));  // kept after the first load
  EXPECT_EQ(loads, 1);

  EXPECT_FALSE(LoadTemplate("Ball"));
  EXPECT_TRUE(LogContains("Missing template: Ball"));
  RegisterTemplate("Ball", [](Transform* parent) { return CreateGameObject("Ball", parent); });
  EXPECT_TRUE(LoadTemplate("Ball"));
  EXPECT_EQ(LoadClip("tubeDeselect"), nullptr);
  ClearResources();
  EXPECT_EQ(LoadPicture("SpriteTypes/STAR/SHAPE"), nullptr);
}

TEST(Audio, SourcesPlayThroughTheDeviceWithMuteAndPause) {
  SetAudioDevice(nullptr);
  HeadlessAudioDevice* device = HeadlessAudio();
  ASSERT_NE(device, nullptr);
  Engine engine;
  GameObject* manager = CreateGameObject("AudioManager");
  AudioSource* effects = manager->AddComponent<AudioSource>();
  AudioSource* music = manager->AddComponent<AudioSource>();
  auto clip = std::make_shared<AudioClip>();
  clip->name = "GemCollectSound";
  auto track = std::make_shared<AudioClip>();
  track->name = "Music";

  effects->SetVolume(0.5f);
  effects->PlayOneShot(clip, 0.8f);
  music->clip = track;
  music->loop = true;
  music->SetVolume(0.1f);
  music->Play();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(device->Current(music->channel()), "Music");

  // Muting does not drop a one-shot: it still reaches the device at volume 0, which is why three
  // clips are listed as played below.
  effects->SetMute(true);
  effects->PlayOneShot(clip, 1.0f);  // muted: silent
  music->SetMute(true);
  EXPECT_TRUE(music->isPlaying());  // a muted track keeps going
  EXPECT_EQ(device->Volume(music->channel()), 0.0f);
  SetAudioPaused(true);
  EXPECT_TRUE(device->paused());
  SetAudioPaused(false);

  std::vector<float> oneShots;
  for (const AudioEvent& e : device->events()) {
    if (e.kind == AudioEvent::Kind::OneShot) oneShots.push_back(e.volume);
  }
  // Source volume and call volume multiply: 0.5 * 0.8 = 0.4, then 0 for the muted shot.
  EXPECT_EQ(oneShots, (std::vector<float>{0.4f, 0.0f}));
  EXPECT_EQ(device->PlayedClips(), (std::vector<std::string>{"GemCollectSound", "Music", "GemCollectSound"}));
  // Read the channel now, because the source is gone once its object is destroyed.
  const int musicChannel = music->channel();
  Destroy(manager);  // a source stops with its object
  // Destroy only marks the object; this frame carries it out.
  engine.Frame(0.1f);
  EXPECT_FALSE(device->IsPlaying(musicChannel));
}

TEST(Device, SettingsDefaultsAndChanges) {
  ResetDeviceSettings();
  EXPECT_FALSE(KeepScreenAwake());
  EXPECT_EQ(TargetFrameRate(), -1);
  EXPECT_EQ(ScreenSize(), kReferenceCanvasSize);
  SetKeepScreenAwake(true);
  SetTargetFrameRate(60);
  SetScreenSize({1200, 1920});
  // A size with a zero side leaves the last valid one, 1200 by 1920, in place.
  SetScreenSize({0, 100});  // ignored
  EXPECT_TRUE(KeepScreenAwake());
  EXPECT_EQ(TargetFrameRate(), 60);
  EXPECT_EQ(ScreenSize(), (Vec2{1200, 1920}));
  ResetDeviceSettings();
}

}  // namespace
}  // namespace platform
