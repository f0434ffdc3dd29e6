#pragma once
// The game's one sound player: effects played once and one looping music track, by cue.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/resources.h"
#include "platform/scene.h"

enum class SoundName : int32_t {
  BG = 0,
  GemCollectSound,
  BottomUIBtnClick,
  GPBoosterBtnClick,
  LevelComplete,
  NewTubeAdd,
  PanelClose,
  RandomUnlock,
  RewardpanelOpenSound,
  RewardSound,
  RotationSound,
  ShopUIBtnClick,
  SimpleUIBtnClick,
  SpinWheelPinHit,
  tubeDeselect,
  tubeSelect,
  addBall,
};
inline constexpr int kSoundNameCount = 17;
std::string_view SoundNameName(SoundName name);

struct Sound {
  SoundName soundName = SoundName::BG;
  std::shared_ptr<const platform::AudioClip> clip;
};

class AudioManager : public platform::Component {
 public:
  static inline AudioManager* instance = nullptr;

  platform::AudioSource* sfxAudio = nullptr;
  platform::AudioSource* musicAudio = nullptr;
  std::vector<Sound> sounds;

  void Awake() override;
  void OnDestroy() override;

  void Play(SoundName soundName, float sfxVolume);
  void PlayMusic(SoundName soundName);
  bool IsMusicPlaying() const;
};

// Play of the live audio manager, if any.
inline void PlaySound(SoundName soundName) {
  if (AudioManager::instance != nullptr) AudioManager::instance->Play(soundName, 1.0f);
}
