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

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xff));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

// A mono 16-bit WAV image of the clip, for the mixer's loader (which converts it to the
// device's format).
std::vector<uint8_t> WavImage(const AudioClip& clip) {
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
  const uint32_t rate = static_cast<uint32_t>(std::max(1, clip.sampleRate));
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  Put32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, rate);
  Put32(out, rate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, dataBytes);
  for (int16_t s : clip.samples) Put16(out, static_cast<uint16_t>(s));
  return out;
}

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
  return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(frequency, channels));
}

MixerAudioDevice::MixerAudioDevice(int frequency, int channels)
    : frequency_(frequency), outputChannels_(channels), voices_(kPoolChannels) {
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
  const std::vector<uint8_t> wav = WavImage(*clip);
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  if (chunk == nullptr) LogWarning("Audio: cannot convert the clip " + clip->name + ": " + Mix_GetError());
  chunks_.emplace(clip.get(), Converted{clip, chunk});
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
