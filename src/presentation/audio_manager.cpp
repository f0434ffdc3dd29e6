#include "presentation/audio_manager.h"

#include <array>
#include <string>

#include "economy/app_constant.h"
#include "platform/log.h"

namespace {

constexpr std::array<std::string_view, kSoundNameCount> kNames = {
    "BG",
    "GemCollectSound",
    "BottomUIBtnClick",
    "GPBoosterBtnClick",
    "LevelComplete",
    "NewTubeAdd",
    "PanelClose",
    "RandomUnlock",
    "RewardpanelOpenSound",
    "RewardSound",
    "RotationSound",
    "ShopUIBtnClick",
    "SimpleUIBtnClick",
    "SpinWheelPinHit",
    "tubeDeselect",
    "tubeSelect",
    "addBall",
};

void LogCannotPlay(SoundName soundName) { platform::Log("cannot play sound: " + std::string(SoundNameName(soundName))); }

}  // namespace

std::string_view SoundNameName(SoundName name) {
  const auto value = static_cast<int32_t>(name);
  // A SoundName cast from a stray integer may hold a value outside the table, so the range is
  // tested before indexing.
  if (value < 0 || value >= kSoundNameCount) return {};
  return kNames[static_cast<size_t>(value)];
}

std::optional<SoundName> SoundNameFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<SoundName>(i);
  }
  return std::nullopt;
}

void AudioManager::Awake() {
  if (instance != nullptr && instance != this) {
    platform::Destroy(&gameObject());
    return;
  }
  // Detached before it is marked to persist, so its life does not hang on a parent belonging to
  // the scene.
  transform().SetParent(nullptr);
  instance = this;
  platform::DontDestroyOnLoad(&gameObject());
  // Only a stored 1 counts as on; any other value mutes the channel.
  MuteSfx(prefs_table::SoundOn.Get() != 1);
  MuteMusic(prefs_table::MusicOn.Get() != 1);
}

void AudioManager::OnDestroy() {
  // A duplicate that destroyed itself in Awake must not clear the pointer to the live manager.
  if (instance == this) instance = nullptr;
}

// The result points into `sounds` and is good only until that list changes; null when no entry has
// the cue.
const Sound* AudioManager::Find(SoundName soundName) const {
  for (const Sound& s : sounds) {
    if (s.soundName == soundName) return &s;
  }
  return nullptr;
}

void AudioManager::Play(SoundName soundName, float /*sfxVolume*/) {
  const Sound* s = Find(soundName);
  if (s == nullptr || !s->clip || sfxAudio == nullptr) {
    LogCannotPlay(soundName);
    return;
  }
  sfxAudio->PlayOneShot(s->clip, kSfxVolumeScale);
}

void AudioManager::PlayMusic(SoundName soundName) {
  const Sound* s = Find(soundName);
  if (s == nullptr || !s->clip || musicAudio == nullptr) {
    LogCannotPlay(soundName);
    return;
  }
  // Clip, loop and volume are set before Play so that the track starts with them.
  musicAudio->clip = s->clip;
  musicAudio->loop = true;
  musicAudio->SetVolume(kMusicVolume);
  musicAudio->Play();
  platform::Log("play sound: " + std::string(SoundNameName(soundName)));
}

bool AudioManager::IsMusicPlaying() const { return musicAudio != nullptr && musicAudio->isPlaying(); }

void AudioManager::MuteSfx(bool mute) {
  if (sfxAudio != nullptr) sfxAudio->SetMute(mute);
}

void AudioManager::MuteMusic(bool mute) {
  if (musicAudio != nullptr) musicAudio->SetMute(mute);
}

bool AudioManager::IsSfxMuted() const { return sfxAudio != nullptr && sfxAudio->mute(); }

bool AudioManager::IsMusicMuted() const { return musicAudio != nullptr && musicAudio->mute(); }
