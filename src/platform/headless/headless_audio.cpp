/*
 * Turns calls to the audio device into a list of events and a small state per channel, with no
 * sound made. The channel map answers what plays now, while the event list keeps what happened,
 * and each event is stamped with the global pause. Calls that change nothing, such as stopping a
 * silent channel or repeating a volume, leave no event.
 */
#include "platform/headless/headless_audio.h"

namespace platform {
namespace {

// Long headless runs keep only the recent events.
constexpr size_t kMaxEvents = 8192;

}  // namespace

void HeadlessAudioDevice::Record(AudioEvent e) {
  // At 8192 events the oldest 4096 go in one erase, so the shifting is paid once per 4096 further
  // events rather than on every one.
  if (events_.size() >= kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
  events_.push_back(std::move(e));
}

void HeadlessAudioDevice::PlayOneShot(int channel, const std::shared_ptr<const AudioClip>& clip, float volume) {
  AudioEvent e;
  e.kind = AudioEvent::Kind::OneShot;
  e.channel = channel;
  e.clip = clip ? clip->name : std::string();
  e.volume = volume;
  e.paused = paused_;
  Record(std::move(e));
}

void HeadlessAudioDevice::Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) {
  Channel& c = channels_[channel];
  c.clip = clip ? clip->name : std::string();
  // A null clip leaves the channel silent, but the Play event is still recorded, with an empty
  // clip name.
  c.playing = clip != nullptr;
  c.loop = loop;
  c.volume = volume;
  AudioEvent e;
  e.kind = AudioEvent::Kind::Play;
  e.channel = channel;
  e.clip = c.clip;
  e.volume = volume;
  e.loop = loop;
  e.paused = paused_;
  Record(std::move(e));
}

void HeadlessAudioDevice::Stop(int channel) {
  auto it = channels_.find(channel);
  // Volume and loop outlive a stop; only the clip and the playing flag are reset.
  if (it == channels_.end() || !it->second.playing) return;
  it->second.playing = false;
  it->second.clip.clear();
  AudioEvent e;
  e.kind = AudioEvent::Kind::Stop;
  e.channel = channel;
  e.paused = paused_;
  Record(std::move(e));
}

void HeadlessAudioDevice::SetVolume(int channel, float volume) {
  // A channel not seen before is created here with volume 1, so setting it to 1 records nothing.
  Channel& c = channels_[channel];
  if (c.volume == volume) return;
  c.volume = volume;
  AudioEvent e;
  e.kind = AudioEvent::Kind::Volume;
  e.channel = channel;
  e.volume = volume;
  e.paused = paused_;
  Record(std::move(e));
}

bool HeadlessAudioDevice::IsPlaying(int channel) const {
  auto it = channels_.find(channel);
  return it != channels_.end() && it->second.playing;
}

void HeadlessAudioDevice::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  AudioEvent e;
  e.kind = AudioEvent::Kind::Pause;
  e.paused = paused;
  Record(std::move(e));
}

std::vector<std::string> HeadlessAudioDevice::PlayedClips() const {
  std::vector<std::string> out;
  for (const AudioEvent& e : events_) {
    if (e.kind == AudioEvent::Kind::OneShot || e.kind == AudioEvent::Kind::Play) out.push_back(e.clip);
  }
  return out;
}

std::string HeadlessAudioDevice::Current(int channel) const {
  auto it = channels_.find(channel);
  return it != channels_.end() && it->second.playing ? it->second.clip : std::string();
}

float HeadlessAudioDevice::Volume(int channel) const {
  auto it = channels_.find(channel);
  // An unknown channel reports 1, the same value a new Channel starts with.
  return it != channels_.end() ? it->second.volume : 1.0f;
}

HeadlessAudioDevice* HeadlessAudio() { return dynamic_cast<HeadlessAudioDevice*>(&Audio()); }

}  // namespace platform
