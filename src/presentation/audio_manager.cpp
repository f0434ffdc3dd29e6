#include "presentation/audio_manager.h"

std::string_view SoundNameName(SoundName) { return {}; }
void AudioManager::Awake() {}
void AudioManager::OnDestroy() {}
void AudioManager::Play(SoundName, float) {}
void AudioManager::PlayMusic(SoundName) {}
bool AudioManager::IsMusicPlaying() const { return false; }
