#pragma once
// Sound in the browser: the game's clips played by Web Audio through the page (each clip
// uploaded once). Browsers keep audio locked until the first tap; the page unlocks it then.
#include <map>
#include <memory>

#include "platform/audio.h"

namespace platform::web {

class WebAudioDevice : public AudioDevice {
 public:
  void PlayOneShot(int channel, const std::shared_ptr<const AudioClip>& clip, float volume) override;
  void Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
  void Stop(int channel) override;
  void SetVolume(int channel, float volume) override;
  bool IsPlaying(int channel) const override;
  void SetPaused(bool paused) override;

 private:
  int ClipId(const std::shared_ptr<const AudioClip>& clip);
  std::map<const AudioClip*, std::pair<int, std::shared_ptr<const AudioClip>>> clips_;
};

}  // namespace platform::web
