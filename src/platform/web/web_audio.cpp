#include "platform/web/web_audio.h"

#include "platform/web/web_imports.h"

namespace platform::web {

int WebAudioDevice::ClipId(const std::shared_ptr<const AudioClip>& clip) {
  if (auto it = clips_.find(clip.get()); it != clips_.end()) return it->second.first;
  const int id = static_cast<int>(clips_.size()) + 1;
  clips_.emplace(clip.get(), std::make_pair(id, clip));  // kept: the page holds its samples by this number
  web_audio_clip(id, clip->samples.data(), clip->samples.size(), clip->sampleRate);
  return id;
}

void WebAudioDevice::PlayOneShot(int channel, const std::shared_ptr<const AudioClip>& clip, float volume) {
  if (clip == nullptr || clip->samples.empty()) return;
  web_audio_one_shot(channel, ClipId(clip), volume);
}

void WebAudioDevice::Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) {
  if (clip == nullptr || clip->samples.empty()) {
    web_audio_stop(channel);
    return;
  }
  web_audio_play(channel, ClipId(clip), loop ? 1 : 0, volume);
}

void WebAudioDevice::Stop(int channel) { web_audio_stop(channel); }
void WebAudioDevice::SetVolume(int channel, float volume) { web_audio_volume(channel, volume); }
bool WebAudioDevice::IsPlaying(int channel) const { return web_audio_playing(channel) != 0; }
void WebAudioDevice::SetPaused(bool paused) { web_audio_pause(paused ? 1 : 0); }

}  // namespace platform::web
