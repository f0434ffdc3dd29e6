/*
 * Builds the audio manager's object from the cue table: two child objects as channels, the manager
 * component pointing at them, and a sound per cue whose clip is loaded by path.
 */
#include "content/audio_content.h"

#include "content/sound.h"
#include "platform/audio.h"
#include "platform/resources.h"
#include "presentation/audio_manager.h"

namespace content {

std::string SoundClipPath(std::string_view cueName) { return "Sounds/" + std::string(cueName); }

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
    // The cue's number becomes a SoundName by a plain cast, so the values in kSoundCues have to
    // match that enum.
    manager->sounds.push_back(Sound{static_cast<SoundName>(cue.value), platform::LoadClip(SoundClipPath(cue.name))});
  }
  root->SetActive(true);
  return root;
}

}  // namespace content
