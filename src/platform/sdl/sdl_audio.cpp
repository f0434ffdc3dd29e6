#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#ifdef TUBESORT_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <string>

#include "platform/log.h"

namespace platform::sdl {
namespace {

#ifdef TUBESORT_HAVE_ALSA
// alsa-lib writes its own lines to standard error (eight of them where there is no sound card);
// the one warning below says it instead. SDL opens the same library, so this handler is its.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open() {
#ifdef TUBESORT_HAVE_ALSA
  snd_lib_error_set_handler(QuietAlsa);
#endif
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarning(std::string("Audio: no sound device (") + SDL_GetError() + "), running silent");
    return nullptr;
  }
  std::unique_ptr<MixerAudioDevice> out(new MixerAudioDevice());
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Mix;
  want.userdata = out.get();
  SDL_AudioSpec have{};
  // The device's rate and channel count are taken as they are; the samples stay 16-bit.
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device == 0) {
    LogWarning(std::string("Audio: no sound device (") + SDL_GetError() + "), running silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Log("Audio: " + std::to_string(have.freq) + " Hz, " + std::to_string(have.channels) + " channels (" +
      SDL_GetCurrentAudioDriver() + ")");
  // The device opens paused: nothing mixes until it is set up.
  out->device_ = device;
  out->frequency_ = have.freq;
  out->outputChannels_ = std::max(1, static_cast<int>(have.channels));
  out->sums_.resize(std::max<size_t>(have.samples, 1024));
  out->streamed_.resize(out->sums_.size());
  SDL_PauseAudioDevice(device, 0);
  return out;
}

MixerAudioDevice::MixerAudioDevice() : voices_(kPoolChannels) {}

MixerAudioDevice::~MixerAudioDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  for (Voice& v : voices_) {
    if (v.stream != nullptr) SDL_FreeAudioStream(v.stream);
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<int16_t> ConvertClip(const AudioClip& clip, int rate) {
  std::vector<int16_t> out;
  const int from = std::max(1, clip.sampleRate);
  if (clip.samples.empty() || rate <= 0) return out;
  if (from == rate) return clip.samples;
  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, 1, from, AUDIO_S16SYS, 1, rate);
  if (stream == nullptr) return out;
  out.reserve(clip.samples.size() * static_cast<size_t>(rate) / static_cast<size_t>(from) + 64);
  // A piece at a time: a stream given the whole clip at once holds several times the result.
  constexpr size_t kPiece = 8192;
  bool ok = true;
  auto drain = [&] {
    int16_t buffer[4096];
    int got = 0;
    while ((got = SDL_AudioStreamGet(stream, buffer, sizeof buffer)) > 0) {
      out.insert(out.end(), buffer, buffer + got / static_cast<int>(sizeof(int16_t)));
    }
    if (got < 0) ok = false;
  };
  for (size_t at = 0; ok && at < clip.samples.size(); at += kPiece) {
    const size_t n = std::min(kPiece, clip.samples.size() - at);
    ok = SDL_AudioStreamPut(stream, clip.samples.data() + at, static_cast<int>(n * sizeof(int16_t))) == 0;
    drain();
  }
  ok = ok && SDL_AudioStreamFlush(stream) == 0;
  if (ok) drain();
  SDL_FreeAudioStream(stream);
  if (!ok) out.clear();
  out.shrink_to_fit();
  return out;
}

int MixerAudioDevice::Gain(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * 256.0f + 0.5f); }

const std::vector<int16_t>* MixerAudioDevice::Samples(const std::shared_ptr<const AudioClip>& clip) {
  if (!clip || clip->samples.empty()) return nullptr;
  auto it = converted_.find(clip.get());
  if (it == converted_.end()) {
    std::vector<int16_t> samples = ConvertClip(*clip, frequency_);
    if (samples.empty()) LogWarning("Audio: cannot convert the clip " + clip->name + ": " + SDL_GetError());
    it = converted_.emplace(clip.get(), Converted{clip, std::move(samples)}).first;
  }
  return it->second.samples.empty() ? nullptr : &it->second.samples;
}

MixerAudioDevice::EngineChannel& MixerAudioDevice::Channel(int channel) { return channels_[channel]; }

void MixerAudioDevice::Start(Voice& v, const std::vector<int16_t>* samples, bool loop, float volume, int engineChannel,
                             float scale) {
  v.samples = samples;
  v.position = 0;
  v.loop = loop;
  v.gain = Gain(volume);
  v.engineChannel = engineChannel;
  v.scale = scale;
  v.started = ++starts_;
}

void MixerAudioDevice::PlayOneShot(int channel, const std::shared_ptr<const AudioClip>& clip, float volume) {
  const std::vector<int16_t>* samples = Samples(clip);
  if (samples == nullptr) return;
  const EngineChannel& c = Channel(channel);
  SDL_LockAudioDevice(device_);
  // A free voice of the pool, else the one playing longest.
  size_t pick = 0;
  for (size_t i = 0; i < static_cast<size_t>(kPoolChannels); ++i) {
    if (voices_[i].samples == nullptr) {
      pick = i;
      break;
    }
    if (voices_[i].started < voices_[pick].started) pick = i;
  }
  Start(voices_[pick], samples, false, volume, channel, c.volume > 0 ? volume / c.volume : 0.0f);
  SDL_UnlockAudioDevice(device_);
}

void MixerAudioDevice::Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) {
  EngineChannel& c = Channel(channel);
  c.volume = volume;
  const bool streamed =
      loop && clip && !clip->samples.empty() && clip->sampleRate != frequency_ && clip->Length() > kStreamedSeconds;
  SDL_AudioStream* stream =
      streamed ? SDL_NewAudioStream(AUDIO_S16SYS, 1, std::max(1, clip->sampleRate), AUDIO_S16SYS, 1, frequency_) : nullptr;
  const std::vector<int16_t>* samples = nullptr;
  if (stream != nullptr) {
    streamedClips_[clip.get()] = clip;
    samples = &clip->samples;
  } else {
    samples = Samples(clip);
  }
  SDL_LockAudioDevice(device_);
  if (c.voice < 0) {
    c.voice = static_cast<int>(voices_.size());
    voices_.emplace_back();
  }
  Voice& v = voices_[static_cast<size_t>(c.voice)];
  SDL_AudioStream* old = v.stream;
  v = Voice{};  // whatever it played stops
  if (samples != nullptr) {
    Start(v, samples, loop, volume, channel, 1.0f);
    v.stream = stream;
  }
  SDL_UnlockAudioDevice(device_);
  if (old != nullptr) SDL_FreeAudioStream(old);
}

void MixerAudioDevice::Stop(int channel) {
  EngineChannel& c = Channel(channel);
  SDL_AudioStream* old = nullptr;
  SDL_LockAudioDevice(device_);
  if (c.voice >= 0) {
    old = voices_[static_cast<size_t>(c.voice)].stream;
    voices_[static_cast<size_t>(c.voice)] = Voice{};
  }
  for (size_t i = 0; i < static_cast<size_t>(kPoolChannels); ++i) {
    if (voices_[i].engineChannel == channel) voices_[i] = Voice{};
  }
  SDL_UnlockAudioDevice(device_);
  if (old != nullptr) SDL_FreeAudioStream(old);
}

void MixerAudioDevice::SetVolume(int channel, float volume) {
  EngineChannel& c = Channel(channel);
  c.volume = volume;
  SDL_LockAudioDevice(device_);
  if (c.voice >= 0) voices_[static_cast<size_t>(c.voice)].gain = Gain(volume);
  for (size_t i = 0; i < static_cast<size_t>(kPoolChannels); ++i) {
    Voice& v = voices_[i];
    if (v.engineChannel == channel && v.samples != nullptr) v.gain = Gain(volume * v.scale);
  }
  SDL_UnlockAudioDevice(device_);
}

bool MixerAudioDevice::IsPlaying(int channel) const {
  auto it = channels_.find(channel);
  if (it == channels_.end() || it->second.voice < 0) return false;
  SDL_LockAudioDevice(device_);
  const bool playing = voices_[static_cast<size_t>(it->second.voice)].samples != nullptr;
  SDL_UnlockAudioDevice(device_);
  return playing;
}

void MixerAudioDevice::SetPaused(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

void MixerAudioDevice::Mix(void* self, uint8_t* stream, int bytes) {
  auto* device = static_cast<MixerAudioDevice*>(self);
  const int frames = bytes / static_cast<int>(sizeof(int16_t)) / device->outputChannels_;
  device->MixInto(reinterpret_cast<int16_t*>(stream), frames);
}

// On the audio thread, with the device locked: every voice is mono, so one sum a frame.
void MixerAudioDevice::MixInto(int16_t* out, int frames) {
  if (sums_.size() < static_cast<size_t>(frames)) sums_.resize(static_cast<size_t>(frames));
  std::fill(sums_.begin(), sums_.begin() + frames, 0);
  for (Voice& v : voices_) {
    if (v.samples == nullptr) continue;
    const int16_t* s = v.samples->data();
    const size_t size = v.samples->size();
    if (v.stream != nullptr) {
      // A streamed loop: the clip goes through its converter a piece at a time, round and round.
      if (streamed_.size() < static_cast<size_t>(frames)) streamed_.resize(static_cast<size_t>(frames));
      const int want = frames * static_cast<int>(sizeof(int16_t));
      while (SDL_AudioStreamAvailable(v.stream) < want) {
        const size_t n = std::min<size_t>(4096, size - v.position);
        if (SDL_AudioStreamPut(v.stream, s + v.position, static_cast<int>(n * sizeof(int16_t))) != 0) break;
        v.position = v.position + n < size ? v.position + n : 0;
      }
      const int got = std::max(0, SDL_AudioStreamGet(v.stream, streamed_.data(), want)) / static_cast<int>(sizeof(int16_t));
      for (int f = 0; f < got; ++f) sums_[static_cast<size_t>(f)] += streamed_[static_cast<size_t>(f)] * v.gain;
      continue;
    }
    for (int f = 0; f < frames; ++f) {
      sums_[static_cast<size_t>(f)] += s[v.position] * v.gain;
      if (++v.position < size) continue;
      v.position = 0;
      if (!v.loop) {
        v = Voice{};
        break;
      }
    }
  }
  const int channels = outputChannels_;
  for (int f = 0; f < frames; ++f) {
    const auto sample = static_cast<int16_t>(std::clamp(sums_[static_cast<size_t>(f)] >> 8, -32768, 32767));
    for (int c = 0; c < channels; ++c) *out++ = sample;
  }
}

}  // namespace platform::sdl
