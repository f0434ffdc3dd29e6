#include "presentation/audio_manager.h"

#include <array>
#include <string>

#include "economy/app_constant.h"
#include "platform/log.h"

std::string_view SoundNameName(SoundName name) {
  static constexpr std::array<std::string_view, kSoundNameCount> kNames = {
      "BG", "GemCollectSound", "BottomUIBtnClick", "GPBoosterBtnClick", "LevelComplete", "NewTubeAdd",
      "PanelClose", "RandomUnlock", "RewardpanelOpenSound", "RewardSound", "RotationSound", "ShopUIBtnClick",
      "SimpleUIBtnClick", "SpinWheelPinHit", "tubeDeselect", "tubeSelect", "addBall"};
  const int i = static_cast<int>(name);
  return i >= 0 && i < kSoundNameCount ? kNames[static_cast<size_t>(i)] : std::string_view("?");
}

void AudioManager::Awake() {
  if (instance != nullptr && instance != this) {
    platform::Destroy(&gameObject());
    return;
  }
  transform().SetParent(nullptr, true);
  instance = this;
  platform::DontDestroyOnLoad(&gameObject());
  if (sfxAudio != nullptr) sfxAudio->SetMute(prefs_table::SoundOn.Get() != 1);
  if (musicAudio != nullptr) musicAudio->SetMute(prefs_table::MusicOn.Get() != 1);
}

void AudioManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AudioManager::Play(SoundName soundName, float /*sfxVolume*/) {
  for (const Sound& s : sounds) {
    if (s.soundName != soundName || !s.clip) continue;
    if (sfxAudio != nullptr) sfxAudio->PlayOneShot(s.clip, 0.2f);
    return;
  }
  platform::Log("cannot play sound: " + std::string(SoundNameName(soundName)));
}

void AudioManager::PlayMusic(SoundName soundName) {
  for (const Sound& s : sounds) {
    if (s.soundName != soundName || !s.clip) continue;
    if (musicAudio != nullptr) {
      musicAudio->clip = s.clip;
      musicAudio->loop = true;
      musicAudio->SetVolume(0.1f);
      musicAudio->Play();
    }
    platform::Log("play sound: " + std::string(SoundNameName(soundName)));
    return;
  }
  platform::Log("cannot play sound: " + std::string(SoundNameName(soundName)));
}

bool AudioManager::IsMusicPlaying() const { return musicAudio != nullptr && musicAudio->isPlaying(); }
