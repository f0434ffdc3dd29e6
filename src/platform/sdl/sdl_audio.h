#pragma once
// The audio device on SDL's own audio output, mixed here. Each engine channel (one AudioSource)
// gets a voice of its own for Play (a looping clip: the music), and one-shots go to a shared
// pool of voices so they overlap (a full pool gives up its oldest). Clips are converted to the
// device's rate once, on first use, and kept mono: every output channel mixes the same sample.
// A long loop (the music) is converted as it plays instead, through a stream of its own.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio.h"

struct _SDL_AudioStream;

namespace platform::sdl {

// `clip` (mono 16-bit) at `rate` Hz, mono 16-bit, through SDL's resampler; empty when SDL
// cannot convert it.
std::vector<int16_t> ConvertClip(const AudioClip& clip, int rate);

class MixerAudioDevice : public AudioDevice {
 public:
  // Opens the output. Null, with one log line, when there is no sound device: the caller keeps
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
  // Loops longer than this are converted as they play.
  static constexpr float kStreamedSeconds = 4;

 private:
  MixerAudioDevice();
  struct Converted {
    std::shared_ptr<const AudioClip> clip;  // keeps the key's address from being reused
    std::vector<int16_t> samples;           // at the device's rate, mono
  };
  struct Voice {
    const std::vector<int16_t>* samples = nullptr;  // null: free
    size_t position = 0;
    _SDL_AudioStream* stream = nullptr;  // a streamed loop: `samples` are the clip's own, at its rate
    bool loop = false;
    int gain = 0;           // 0..256
    int engineChannel = 0;  // 0: none
    float scale = 1;        // one-shot volume relative to the channel volume
    uint64_t started = 0;   // order of starting, for giving up the oldest
  };
  struct EngineChannel {
    int voice = -1;  // its own voice for Play; -1 until first used
    float volume = 1;
  };
  const std::vector<int16_t>* Samples(const std::shared_ptr<const AudioClip>& clip);
  EngineChannel& Channel(int channel);
  void Start(Voice& v, const std::vector<int16_t>* samples, bool loop, float volume, int engineChannel, float scale);
  static int Gain(float volume);
  static void Mix(void* self, uint8_t* stream, int bytes);
  void MixInto(int16_t* out, int frames);

  uint32_t device_ = 0;
  int frequency_ = 44100;
  int outputChannels_ = 2;
  uint64_t starts_ = 0;
  std::map<const AudioClip*, Converted> converted_;
  std::map<int, EngineChannel> channels_;
  std::vector<Voice> voices_;      // the pool first, then the channels' own; guarded by the device lock
  std::vector<int32_t> sums_;      // the audio thread's mixing buffer
  std::vector<int16_t> streamed_;  // and a streamed voice's samples
  std::map<const AudioClip*, std::shared_ptr<const AudioClip>> streamedClips_;  // kept while streamed
};

}  // namespace platform::sdl
