#pragma once
// The audio manager's object with its list of cues (clips from the resources, see
// scene_resources.h).
#include <string>
#include <string_view>

#include "platform/scene.h"

namespace content {

// Resource path of a cue's clip: "Sounds/" + the cue's name ("Sounds/BG" is the music loop).
std::string SoundClipPath(std::string_view cueName);

// The audio manager's object (a root of the active scene): "SfxAudio" and "MusicAudio" channels
// and one Sound per cue, in cue order, from the registered clips. When an audio manager already
// lives in the run, the new one removes its own object as it comes to life.
platform::GameObject* BuildAudioManager();

}  // namespace content
