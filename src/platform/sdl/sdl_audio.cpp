#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifdef TUBESORT_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cstring>

#include "platform/log.h"

namespace platform::sdl {
namespace {

constexpr int kPoolTag = 1;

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
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    LogWarning(std::string("Audio: no sound device (") + Mix_GetError() + "), running silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 44100;
  Uint16 format = 0;
  int channels = 2;
  Mix_QuerySpec(&frequency, &format, &channels);
  Log("Audio: " + std::to_string(frequency) + " Hz, " + std::to_string(channels) + " channels (" +
      SDL_GetCurrentAudioDriver() + ")");
  return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(frequency, format, channels));
}

MixerAudioDevice::MixerAudioDevice(int frequency, uint16_t format, int channels)
    : frequency_(frequency), format_(format), outputChannels_(channels), voices_(kPoolChannels) {
  Mix_AllocateChannels(kPoolChannels + 4);
  Mix_GroupChannels(0, kPoolChannels - 1, kPoolTag);
}

MixerAudioDevice::~MixerAudioDevice() {
  Mix_HaltChannel(-1);
  for (auto& [key, c] : chunks_) {
    if (c.chunk != nullptr) Mix_FreeChunk(c.chunk);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudioDevice::ToMixVolume(float v) {
  return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

Mix_Chunk* MixerAudioDevice::Chunk(const std::shared_ptr<const AudioClip>& clip) {
  if (!clip || clip->samples.empty()) return nullptr;
  if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
  Mix_Chunk* chunk = Convert(*clip);
  if (chunk == nullptr) LogWarning("Audio: cannot convert the clip " + clip->name + ": " + SDL_GetError());
  chunks_.emplace(clip.get(), Converted{clip, chunk});
  return chunk;
}

// The clip in the mixer's format, made through an audio stream a piece at a time into a buffer
// of its size. (The mixer's WAV loader keeps the conversion's working buffer, four times as
// large again for a mono 22 kHz clip: 17 MB for the music loop; a stream given the whole clip at
// once holds three times the result while it works.)
Mix_Chunk* MixerAudioDevice::Convert(const AudioClip& clip) const {
  const int rate = std::max(1, clip.sampleRate);
  SDL_AudioStream* stream =
      SDL_NewAudioStream(AUDIO_S16SYS, 1, rate, format_, static_cast<Uint8>(outputChannels_), frequency_);
  if (stream == nullptr) return nullptr;
  const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(format_) / 8 * outputChannels_);
  const size_t frames = clip.samples.size() * static_cast<size_t>(frequency_) / static_cast<size_t>(rate) + 4096;
  size_t capacity = frames * frameBytes;
  auto* out = static_cast<Uint8*>(SDL_malloc(capacity));
  size_t bytes = 0;
  bool ok = out != nullptr;
  constexpr size_t kPiece = 8192;  // samples put in at a time
  auto drain = [&] {
    while (ok) {
      const int available = SDL_AudioStreamAvailable(stream);
      if (available <= 0) return;
      if (bytes + static_cast<size_t>(available) > capacity) {
        capacity = bytes + static_cast<size_t>(available);
        auto* grown = static_cast<Uint8*>(SDL_realloc(out, capacity));
        if (grown == nullptr) {
          ok = false;
          return;
        }
        out = grown;
      }
      const int got = SDL_AudioStreamGet(stream, out + bytes, available);
      if (got <= 0) return;
      bytes += static_cast<size_t>(got);
    }
  };
  for (size_t at = 0; ok && at < clip.samples.size(); at += kPiece) {
    const size_t n = std::min(kPiece, clip.samples.size() - at);
    ok = SDL_AudioStreamPut(stream, clip.samples.data() + at, static_cast<int>(n * sizeof(int16_t))) == 0;
    drain();
  }
  ok = ok && SDL_AudioStreamFlush(stream) == 0;
  drain();
  SDL_FreeAudioStream(stream);
  Mix_Chunk* chunk = ok && bytes > 0 ? Mix_QuickLoad_RAW(out, static_cast<Uint32>(bytes)) : nullptr;
  if (chunk == nullptr) {
    SDL_free(out);
    return nullptr;
  }
  chunk->allocated = 1;  // Mix_FreeChunk frees the samples with the chunk
  return chunk;
}

MixerAudioDevice::EngineChannel& MixerAudioDevice::Channel(int channel) { return channels_[channel]; }

int MixerAudioDevice::MixerChannelFor(EngineChannel& c) {
  if (c.mixerChannel < 0) {
    c.mixerChannel = nextDedicated_++;
    if (Mix_AllocateChannels(-1) <= c.mixerChannel) Mix_AllocateChannels(c.mixerChannel + 4);
  }
  return c.mixerChannel;
}

void MixerAudioDevice::PlayOneShot(int channel, const std::shared_ptr<const AudioClip>& clip, float volume) {
  Mix_Chunk* chunk = Chunk(clip);
  if (chunk == nullptr) return;
  EngineChannel& c = Channel(channel);
  int voice = Mix_GroupAvailable(kPoolTag);
  if (voice < 0) voice = Mix_GroupOldest(kPoolTag);
  if (voice < 0 || voice >= kPoolChannels) return;
  Mix_HaltChannel(voice);
  voices_[static_cast<size_t>(voice)] = Voice{channel, c.volume > 0 ? volume / c.volume : 0.0f};
  Mix_Volume(voice, ToMixVolume(volume));
  if (Mix_PlayChannel(voice, chunk, 0) < 0) return;
  if (paused_) Mix_Pause(voice);
}

void MixerAudioDevice::Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) {
  EngineChannel& c = Channel(channel);
  c.volume = volume;
  const int mc = MixerChannelFor(c);
  Mix_HaltChannel(mc);
  Mix_Chunk* chunk = Chunk(clip);
  if (chunk == nullptr) return;
  Mix_Volume(mc, ToMixVolume(volume));
  if (Mix_PlayChannel(mc, chunk, loop ? -1 : 0) < 0) return;
  if (paused_) Mix_Pause(mc);
}

void MixerAudioDevice::Stop(int channel) {
  EngineChannel& c = Channel(channel);
  if (c.mixerChannel >= 0) Mix_HaltChannel(c.mixerChannel);
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i].engineChannel == channel) {
      Mix_HaltChannel(static_cast<int>(i));
      voices_[i].engineChannel = 0;
    }
  }
}

void MixerAudioDevice::SetVolume(int channel, float volume) {
  EngineChannel& c = Channel(channel);
  c.volume = volume;
  if (c.mixerChannel >= 0) Mix_Volume(c.mixerChannel, ToMixVolume(volume));
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i].engineChannel == channel && Mix_Playing(static_cast<int>(i)) != 0) {
      Mix_Volume(static_cast<int>(i), ToMixVolume(volume * voices_[i].scale));
    }
  }
}

bool MixerAudioDevice::IsPlaying(int channel) const {
  auto it = channels_.find(channel);
  return it != channels_.end() && it->second.mixerChannel >= 0 && Mix_Playing(it->second.mixerChannel) != 0;
}

void MixerAudioDevice::SetPaused(bool paused) {
  paused_ = paused;
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

}  // namespace platform::sdl
