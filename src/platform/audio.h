#pragma once
// Audio: sources (an effects channel playing clips once, a music channel with a looping clip),
// each with its own volume and mute flag, a global pause, and the device behind them. The app
// installs the real device; until then a headless one records what was played.
#include <memory>

#include "platform/resources.h"
#include "platform/scene.h"

namespace platform {

// What a front end implements. Volumes reaching the device are effective (0 while muted).
// Channels are numbered from 1, one per AudioSource.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void PlayOneShot(int channel, const std::shared_ptr<const AudioClip>& clip, float volume) = 0;
  // Replaces whatever the channel plays.
  virtual void Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) = 0;
  virtual void Stop(int channel) = 0;
  virtual void SetVolume(int channel, float volume) = 0;
  virtual bool IsPlaying(int channel) const = 0;
  // Global pause: everything holds while paused and goes on when resumed.
  virtual void SetPaused(bool paused) = 0;
};

// The installed device (a headless recorder until the app installs one).
AudioDevice& Audio();
// Installs `device` (nullptr: a fresh headless recorder); returns the previous one.
std::unique_ptr<AudioDevice> SetAudioDevice(std::unique_ptr<AudioDevice> device);

// Global pause of every source (the listener's pause).
void SetAudioPaused(bool paused);
bool AudioPaused();

// One channel on a scene object.
class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  std::shared_ptr<const AudioClip> clip;
  bool loop = false;

  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to [0, 1]
  bool mute() const { return mute_; }
  // A muted source keeps playing, silently.
  void SetMute(bool mute);

  // Plays `clip` (from the start); nothing without a clip.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Plays `clip` once at volume() x volumeScale, beside whatever else the channel plays.
  void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1.0f);

  int channel() const { return channel_; }
  void OnDestroy() override;

 private:
  float EffectiveVolume(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
  int channel_;
  float volume_ = 1.0f;
  bool mute_ = false;
};

}  // namespace platform
