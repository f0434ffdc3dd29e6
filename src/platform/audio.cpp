/*
 * Holds the installed audio device, the global pause flag and the channel counter, and turns
 * AudioSource calls into device calls. Each source passes its own channel number and a volume that
 * already includes mute.
 */
#include "platform/audio.h"

#include <algorithm>

#include "platform/headless/headless_audio.h"

namespace platform {
namespace {

struct AudioState {
  std::unique_ptr<AudioDevice> device = std::make_unique<HeadlessAudioDevice>();
  bool paused = false;
  // Counts up only, so a destroyed source's channel number is not handed out again.
  int nextChannel = 1;
};

AudioState& State() {
  static AudioState state;
  return state;
}

}  // namespace

AudioDevice& Audio() { return *State().device; }

std::unique_ptr<AudioDevice> SetAudioDevice(std::unique_ptr<AudioDevice> device) {
  AudioState& s = State();
  std::unique_ptr<AudioDevice> old = std::move(s.device);
  s.device = device ? std::move(device) : std::make_unique<HeadlessAudioDevice>();
  // A replacement device has to be told about a pause that began before it was installed.
  s.device->SetPaused(s.paused);
  return old;
}

void SetAudioPaused(bool paused) {
  AudioState& s = State();
  s.paused = paused;
  s.device->SetPaused(paused);
}

bool AudioPaused() { return State().paused; }

AudioSource::AudioSource() : channel_(State().nextChannel++) {}

AudioSource::~AudioSource() = default;

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  // Scale 1 sets the channel's own level; a one-shot's scale applies only to that one-shot.
  Audio().SetVolume(channel_, EffectiveVolume(1.0f));
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  Audio().SetVolume(channel_, EffectiveVolume(1.0f));
}

void AudioSource::Play() {
  if (!clip) return;
  Audio().Play(channel_, clip, loop, EffectiveVolume(1.0f));
}

void AudioSource::Stop() { Audio().Stop(channel_); }

bool AudioSource::isPlaying() const { return Audio().IsPlaying(channel_); }

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) return;
  // Volume 0.5 with scale 0.5 plays at 0.25. Negative scales become 0, but there is no upper
  // limit.
  Audio().PlayOneShot(channel_, oneShot, EffectiveVolume(std::max(0.0f, volumeScale)));
}

void AudioSource::OnDestroy() { Stop(); }

}  // namespace platform
