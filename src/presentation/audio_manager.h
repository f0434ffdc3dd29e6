#pragma once
// The game's one sound player: effects played once and one looping music track, by cue. One
// instance lives for the whole run; a later one removes its own object when its scene starts.
#include <cstdint>
#include <memory>
#include <optional>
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
// The enumerator's name ("BG", "tubeSelect", ...); "" for a value outside the table.
std::string_view SoundNameName(SoundName name);
// The cue of a name, exactly as the table spells it.
std::optional<SoundName> SoundNameFromName(std::string_view name);

struct Sound {
  SoundName soundName = SoundName::BG;
  std::shared_ptr<const platform::AudioClip> clip;
};

class AudioManager : public platform::Component {
 public:
  static inline AudioManager* instance = nullptr;

  // Every effect plays at this volume scale; the music at kMusicVolume.
  static constexpr float kSfxVolumeScale = 0.2f;
  static constexpr float kMusicVolume = 0.1f;

  platform::AudioSource* sfxAudio = nullptr;
  platform::AudioSource* musicAudio = nullptr;
  std::vector<Sound> sounds;  // looked up in list order

  // The first audio manager becomes `instance`, leaves its parent and survives scene loads, and
  // takes its mute flags from "SoundOn" / "MusicOn"; a later one destroys its own object.
  void Awake() override;
  void OnDestroy() override;

  // Plays the first entry of `soundName` once on the effects channel, at kSfxVolumeScale
  // whatever `sfxVolume` says; logs "cannot play sound: <name>" when there is none.
  void Play(SoundName soundName, float sfxVolume);
  // Loops the first entry of `soundName` on the music channel at kMusicVolume ("play sound:
  // <name>"), or logs "cannot play sound: <name>".
  void PlayMusic(SoundName soundName);
  // Whether the music channel is playing (also while muted).
  bool IsMusicPlaying() const;

  // Channel mutes, for the settings switches. A muted channel stays silent whatever it plays.
  void MuteSfx(bool mute);
  void MuteMusic(bool mute);
  bool IsSfxMuted() const;
  bool IsMusicMuted() const;

 private:
  const Sound* Find(SoundName soundName) const;
};

// Play of the live audio manager, if any.
inline void PlaySound(SoundName soundName) {
  // Static on purpose: the one sound cue helper of every screen, panel and grant (about fifty
  // callers, some in free functions without a scene); the audio manager lives for the whole run.
  if (AudioManager* audio = AudioManager::instance) audio->Play(soundName, 1.0f);
}
