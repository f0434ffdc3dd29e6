#pragma once
// An audio device without sound: it records what was played, for tests and headless runs.
#include <map>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace platform {

struct AudioEvent {
  enum class Kind { OneShot, Play, Stop, Volume, Pause };
  Kind kind = Kind::OneShot;
  int channel = 0;
  std::string clip;  // clip name (OneShot, Play)
  float volume = 0;  // effective volume (OneShot, Play, Volume)
  bool loop = false;
  bool paused = false;  // the global pause at the time of the event
};

// A non-looping clip counts as playing until stopped; there is no clock here.
class HeadlessAudioDevice : public AudioDevice {
 public:
  void PlayOneShot(int channel, const std::shared_ptr<const AudioClip>& clip, float volume) override;
  void Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
  void Stop(int channel) override;
  void SetVolume(int channel, float volume) override;
  bool IsPlaying(int channel) const override;
  void SetPaused(bool paused) override;

  // The recent events, oldest first (bounded).
  const std::vector<AudioEvent>& events() const { return events_; }
  // Names of the clips started (one-shots and plays), in order.
  std::vector<std::string> PlayedClips() const;
  void ClearEvents() { events_.clear(); }
  bool paused() const { return paused_; }
  // What a channel plays ("" when stopped) and its effective volume.
  std::string Current(int channel) const;
  float Volume(int channel) const;

 private:
  struct Channel {
    std::string clip;
    bool playing = false;
    bool loop = false;
    float volume = 1;
  };
  void Record(AudioEvent e);
  std::map<int, Channel> channels_;
  std::vector<AudioEvent> events_;
  bool paused_ = false;
};

// The installed device when it is the headless one, else nullptr.
HeadlessAudioDevice* HeadlessAudio();

}  // namespace platform
