#pragma once
// Everything the game needs before its first frame: pictures and sounds registered as
// resources, the scenes, the keyboard shortcuts, the first scene load.
#include <string>

#include "content/sound.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_app.h"

namespace game {

struct SetupOptions {
  bool demo = false;   // the renderer's demo board instead of the game
  int demoTubes = 18;
  // Sounds made beforehand (e.g. on another thread while the window opens); made here if null.
  const content::SoundMap* sounds = nullptr;
};

void SetUpGame(platform::sdl::SdlApp& app, const SetupOptions& options);

// Writes a picture as a PNG file (atomically); false with a log line on failure.
bool WritePng(const std::string& path, const platform::Picture& picture);

}  // namespace game
