#include "content/audio_content.h"

#include <memory>
#include <vector>

#include "content/sound.h"
#include "platform/audio.h"
#include "platform/resources.h"
#include "presentation/audio_manager.h"

namespace content {
namespace {

struct CueClip {
  std::string path;
  std::shared_ptr<const platform::AudioClip> clip;
};

// Synthesis takes a while; the clips are made once and shared by every registration.
const std::vector<CueClip>& Clips() {
  static const std::vector<CueClip> clips = [] {
    std::vector<CueClip> out;
    const SoundMap sounds = GenerateSounds(true);
    for (const SoundCue& cue : kSoundCues) {
      auto it = sounds.find(cue.name);
      if (it == sounds.end()) continue;
      auto clip = std::make_shared<platform::AudioClip>();
      clip->name = std::string(cue.name);
      clip->sampleRate = it->second.sampleRate;
      clip->samples = it->second.samples;
      out.push_back({SoundClipPath(cue.name), std::move(clip)});
    }
    return out;
  }();
  return clips;
}

}  // namespace

std::string SoundClipPath(std::string_view cueName) { return "Sounds/" + std::string(cueName); }

void RegisterSoundClips() {
  for (const CueClip& c : Clips()) platform::RegisterClip(c.path, c.clip);
}

platform::GameObject* BuildAudioManager() {
  platform::GameObject* root = platform::CreateGameObject("AudioManager");
  // Built inactive so that the manager comes to life with its channels and cues in place.
  root->SetActive(false);
  auto* sfx = platform::CreateGameObject("SfxAudio", &root->transform())->AddComponent<platform::AudioSource>();
  auto* music = platform::CreateGameObject("MusicAudio", &root->transform())->AddComponent<platform::AudioSource>();
  auto* manager = root->AddComponent<AudioManager>();
  manager->sfxAudio = sfx;
  manager->musicAudio = music;
  for (const SoundCue& cue : kSoundCues) {
    manager->sounds.push_back(Sound{static_cast<SoundName>(cue.value), platform::LoadClip(SoundClipPath(cue.name))});
  }
  root->SetActive(true);
  return root;
}

}  // namespace content
