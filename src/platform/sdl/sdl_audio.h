#pragma once
// The audio device on SDL2_mixer. Each engine channel (one AudioSource) gets a mixer channel of
// its own for Play (a looping clip: the music), and one-shots go to a shared pool of mixer
// channels so they overlap. Clips are converted to the mixer's format once, on first use.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio.h"

struct Mix_Chunk;

namespace platform::sdl {

class MixerAudioDevice : public AudioDevice {
 public:
  // Opens the mixer. Null, with one log line, when there is no sound device: the caller keeps
  // the headless device and the game runs silent.
  static std::unique_ptr<MixerAudioDevice> Open();
  ~MixerAudioDevice() override;

  void PlayOneShot(int channel, const std::shared_ptr<const AudioClip>& clip, float volume) override;
  void Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
  void Stop(int channel) override;
  void SetVolume(int channel, float volume) override;
  bool IsPlaying(int channel) const override;
  void SetPaused(bool paused) override;

  int frequency() const { return frequency_; }
  int outputChannels() const { return outputChannels_; }
  static constexpr int kPoolChannels = 16;

 private:
  MixerAudioDevice(int frequency, uint16_t format, int channels);
  struct Converted {
    std::shared_ptr<const AudioClip> clip;  // keeps the key's address from being reused
    Mix_Chunk* chunk = nullptr;
  };
  struct Voice {
    int engineChannel = 0;  // 0: free
    float scale = 1;        // one-shot volume relative to the channel volume
  };
  struct EngineChannel {
    int mixerChannel = -1;  // for Play; -1 until first used
    float volume = 1;
  };
  Mix_Chunk* Chunk(const std::shared_ptr<const AudioClip>& clip);
  Mix_Chunk* Convert(const AudioClip& clip) const;
  EngineChannel& Channel(int channel);
  int MixerChannelFor(EngineChannel& c);
  static int ToMixVolume(float v);

  int frequency_;
  uint16_t format_;
  int outputChannels_;
  int nextDedicated_ = kPoolChannels;  // dedicated mixer channels come after the pool
  bool paused_ = false;
  std::map<const AudioClip*, Converted> chunks_;
  std::map<int, EngineChannel> channels_;
  std::vector<Voice> voices_;  // per pool channel
};

}  // namespace platform::sdl
