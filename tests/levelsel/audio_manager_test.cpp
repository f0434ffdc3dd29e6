// The audio manager: cue look-up, volumes, mute flags from the store, one instance per run.
#include "presentation/audio_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/audio_content.h"
#include "content/scene_resources.h"
#include "content/sound.h"
#include "platform/data_folder.h"
#include "platform/headless/headless_app.h"
#include "platform/headless/headless_audio.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace {

namespace fs = std::filesystem;
using platform::AudioEvent;

// The tests tell clips apart by name alone; the 64 zero samples only keep the clip from being
// empty.
std::shared_ptr<const platform::AudioClip> Clip(const std::string& name) {
  auto clip = std::make_shared<platform::AudioClip>();
  clip->name = name;
  clip->samples.assign(64, 0);
  return clip;
}

// Runs the audio manager in a headless engine with the generated resources. What the manager does
// is read back from the events device_ records, so the tests check what reached the device as well
// as the manager's own flags.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    // The process id separates parallel runs. The static counter separates set-ups within one
    // process, including those a test makes by calling SetUp itself.
    dir_ = fs::temp_directory_path() / ("tubesort_audio_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The path has to be set before the Reload below, or the preferences would still be those of
    // the folder used before.
    platform::SetPersistentDataPath(dir_.string());
    platform::prefs::Reload();
    platform::SetAudioDevice(nullptr);
    device_ = platform::HeadlessAudio();
    platform::ClearResources();
    content::InstallGeneratedResources();
    platform::ClearLogLines();
    app_ = std::make_unique<platform::HeadlessApp>();
    // Both scenes run the same builder, so going from one to the other builds a second manager
    // while the first is still alive.
    app_->engine().RegisterScene(0, "First", [](platform::Scene&) { content::BuildAudioManager(); });
    app_->engine().RegisterScene(1, "Second", [](platform::Scene&) { content::BuildAudioManager(); });
  }
  void TearDown() override {
    // The engine goes first, while the resources and the folder its objects were built on still
    // exist.
    app_.reset();
    platform::ClearResources();
    fs::remove_all(dir_);
  }

  // Runs one frame after the load, so the manager has gone through its start-up before a test
  // looks at it.
  AudioManager& Load(int scene) {
    app_->engine().LoadScene(scene);
    app_->Step();
    EXPECT_NE(AudioManager::instance, nullptr);
    return *AudioManager::instance;
  }
  // The last event of a kind.
  AudioEvent Last(AudioEvent::Kind kind) const {
    // Later matches overwrite earlier ones. With no event of the kind, a default-constructed event
    // comes back.
    AudioEvent found;
    for (const AudioEvent& e : device_->events()) {
      if (e.kind == kind) found = e;
    }
    return found;
  }

  fs::path dir_;
  platform::HeadlessAudioDevice* device_ = nullptr;
  std::unique_ptr<platform::HeadlessApp> app_;
};

TEST(SoundNames, SeventeenCuesInTableOrderMatchingTheSynthesizedClips) {
  ASSERT_EQ(content::kSoundCues.size(), static_cast<size_t>(kSoundNameCount));
  for (const content::SoundCue& cue : content::kSoundCues) {
    // The table's numeric value is taken as the enum value, then the name look-up is checked in
    // both directions.
    const auto name = static_cast<SoundName>(cue.value);
    EXPECT_EQ(SoundNameName(name), cue.name);
    EXPECT_EQ(SoundNameFromName(cue.name), name);
  }
  // The values start at 0, so 16 is the seventeenth cue and 17 the first value outside the enum,
  // which has an empty name. Names are matched by case: "BG" is a cue, "bg" is not.
  EXPECT_EQ(static_cast<int>(SoundName::addBall), 16);
  EXPECT_EQ(SoundNameName(static_cast<SoundName>(17)), "");
  EXPECT_EQ(SoundNameFromName("bg"), std::nullopt);
}

TEST_F(AudioManagerTest, FreshInstallPlaysEffectsAtTheFixedScaleAndLoopsTheMusic) {
  AudioManager& audio = Load(0);
  ASSERT_EQ(audio.sounds.size(), 17u);
  EXPECT_FALSE(audio.IsSfxMuted());
  EXPECT_FALSE(audio.IsMusicMuted());
  EXPECT_EQ(audio.gameObject().transform().parent(), nullptr);

  audio.Play(SoundName::GemCollectSound, 1.0f);
  audio.Play(SoundName::tubeSelect, 0.7f);  // the argument does not change the volume
  AudioEvent fx = Last(AudioEvent::Kind::OneShot);
  EXPECT_EQ(fx.clip, "tubeSelect");
  EXPECT_FLOAT_EQ(fx.volume, 0.2f);
  EXPECT_EQ(device_->PlayedClips(), (std::vector<std::string>{"GemCollectSound", "tubeSelect"}));

  // Two effects have been played by now, and they do not count as music.
  EXPECT_FALSE(audio.IsMusicPlaying());
  audio.PlayMusic(SoundName::BG);
  EXPECT_TRUE(platform::LogContains("play sound: BG"));
  AudioEvent music = Last(AudioEvent::Kind::Play);
  EXPECT_EQ(music.clip, "BG");
  EXPECT_TRUE(music.loop);
  EXPECT_FLOAT_EQ(music.volume, 0.1f);
  // Separate channels are what lets one be muted without touching the other.
  EXPECT_NE(music.channel, fx.channel);
  EXPECT_TRUE(audio.IsMusicPlaying());
}

TEST_F(AudioManagerTest, StoredSwitchesMuteTheirChannelAtStart) {
  struct Case {
    int soundOn;
    int musicOn;
    bool sfxMuted;
    bool musicMuted;
  };
  // Only a stored 1 means on.
  for (const Case c : {Case{0, 1, true, false}, Case{1, 0, false, true}, Case{2, 1, true, false}}) {
    SCOPED_TRACE(std::to_string(c.soundOn) + "/" + std::to_string(c.musicOn));
    // The fixture is rebuilt by hand so that each case starts from an empty store and a new
    // manager. The last SetUp is paired with the TearDown the framework calls.
    TearDown();
    SetUp();
    // The switches have to be stored before Load, because the manager takes its mute flags from
    // them as it starts.
    platform::prefs::SetInt("SoundOn", c.soundOn);
    platform::prefs::SetInt("MusicOn", c.musicOn);
    platform::prefs::Save();
    platform::prefs::Reload();  // as after a restart
    AudioManager& audio = Load(0);
    EXPECT_EQ(audio.IsSfxMuted(), c.sfxMuted);
    EXPECT_EQ(audio.IsMusicMuted(), c.musicMuted);
    audio.Play(SoundName::addBall, 1.0f);
    audio.PlayMusic(SoundName::BG);
    // A muted effect is still sent to the device, at volume 0. With 2/1 stored, the effect has
    // volume 0 and the music 0.1.
    EXPECT_FLOAT_EQ(Last(AudioEvent::Kind::OneShot).volume, c.sfxMuted ? 0.0f : 0.2f);
    EXPECT_FLOAT_EQ(Last(AudioEvent::Kind::Play).volume, c.musicMuted ? 0.0f : 0.1f);
    EXPECT_TRUE(audio.IsMusicPlaying());  // muted music still runs, silently
  }
}

TEST_F(AudioManagerTest, SwitchesMuteAndUnmuteAtOnce) {
  AudioManager& audio = Load(0);
  audio.PlayMusic(SoundName::BG);
  audio.MuteMusic(true);
  // Read from the channel and not from the Play event: the music started before the mute, and the
  // event keeps the volume it started with.
  EXPECT_FLOAT_EQ(device_->Volume(audio.musicAudio->channel()), 0.0f);
  audio.MuteMusic(false);
  EXPECT_FLOAT_EQ(device_->Volume(audio.musicAudio->channel()), 0.1f);
  audio.MuteSfx(true);
  audio.Play(SoundName::PanelClose, 1.0f);
  EXPECT_FLOAT_EQ(Last(AudioEvent::Kind::OneShot).volume, 0.0f);
  audio.MuteSfx(false);
  audio.Play(SoundName::PanelClose, 1.0f);
  EXPECT_FLOAT_EQ(Last(AudioEvent::Kind::OneShot).volume, 0.2f);
}

TEST_F(AudioManagerTest, LookUpTakesTheFirstEntryAndLogsMissingCues) {
  AudioManager& audio = Load(0);
  // Replaces the built list with one that has a duplicate cue and a cue without a clip; cues left
  // out are missing altogether.
  audio.sounds = {Sound{SoundName::tubeSelect, Clip("first")}, Sound{SoundName::BG, Clip("music")},
                  Sound{SoundName::tubeSelect, Clip("second")}, Sound{SoundName::RewardSound, nullptr}};
  audio.Play(SoundName::tubeSelect, 1.0f);
  EXPECT_EQ(Last(AudioEvent::Kind::OneShot).clip, "first");

  device_->ClearEvents();
  platform::ClearLogLines();
  audio.Play(SoundName::RandomUnlock, 1.0f);
  audio.Play(SoundName::RewardSound, 1.0f);  // an entry without a clip
  audio.PlayMusic(SoundName::LevelComplete);
  std::vector<std::string> lines;
  for (const platform::LogLine& l : platform::TakeLogLines()) lines.push_back(l.text);
  // A missing entry and an entry without a clip give the same message, for effects and music
  // alike.
  EXPECT_EQ(lines, (std::vector<std::string>{"cannot play sound: RandomUnlock", "cannot play sound: RewardSound",
                                             "cannot play sound: LevelComplete"}));
  EXPECT_TRUE(device_->events().empty());
  EXPECT_FALSE(audio.IsMusicPlaying());
}

TEST_F(AudioManagerTest, OneInstanceSurvivesSceneLoadsAndKeepsTheMusicGoing) {
  AudioManager* first = &Load(0);
  first->PlayMusic(SoundName::BG);
  const int musicChannel = first->musicAudio->channel();
  // Drops the events of the first start, so a Stop found later must come from the scene loads.
  device_->ClearEvents();

  // The test begins in scene 0, so this order makes each load a change of scene.
  for (int scene : {1, 0, 1}) {
    // The same address shows that the newly built duplicate did not take over the instance.
    EXPECT_EQ(&Load(scene), first);
    app_->Step();  // the duplicate's object goes at the end of its first frame
    int managers = 0;
    app_->engine().ForEachObject([&](platform::GameObject& o) {
      if (o.GetComponent<AudioManager>() != nullptr) ++managers;
    });
    EXPECT_EQ(managers, 1);
  }
  EXPECT_TRUE(first->IsMusicPlaying());
  EXPECT_EQ(device_->Current(musicChannel), "BG");
  // The clip name alone would not reveal music that was stopped and started again; the absence of
  // a Stop event rules that out.
  for (const AudioEvent& e : device_->events()) {
    EXPECT_FALSE(e.kind == AudioEvent::Kind::Stop && e.channel == musicChannel);
  }
  // The free function has to reach the surviving manager, which the channel of its one-shot shows.
  PlaySound(SoundName::addBall);
  EXPECT_EQ(Last(AudioEvent::Kind::OneShot).channel, first->sfxAudio->channel());
}

}  // namespace
