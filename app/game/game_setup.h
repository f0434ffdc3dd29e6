#pragma once
// Everything the game needs before its first frame: pictures and sounds registered as
// resources, the scenes, the keyboard shortcuts, the first scene load.
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "content/art_image.h"
#include "content/sound.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_app.h"

namespace game {

// Pictures drawn ahead on worker threads while the window opens: every sprite, icon, button
// and panel, and the first background (what the first screens show).
using PreparedArt = std::vector<std::pair<std::string, content::ArtImage>>;
std::vector<std::future<PreparedArt>> StartPreparingArt();
// The sounds the same way: the cues and the music loop on threads of their own.
std::vector<std::future<content::SoundMap>> StartPreparingSounds();

struct SetupOptions {
  bool demo = false;  // the renderer's demo board instead of the game
  int demoTubes = 18;
  // The level catalogue to play; empty: the shipped one.
  std::string catalogueFile;
  // Deal every board at random (GameContentOptions::randomizeItemSpawning).
  bool randomize = false;
  // Above 0: run the level writer up to this level (GameContentOptions::levelWriterTarget).
  int levelWriterTarget = 0;
  // Made beforehand (see above), registered before the first scene; what is not there is made
  // on first use.
  std::vector<std::future<PreparedArt>>* art = nullptr;
  std::vector<std::future<content::SoundMap>>* sounds = nullptr;
};

void SetUpGame(platform::sdl::SdlApp& app, SetupOptions options);

// Writes a picture as a PNG file (atomically); false with a log line on failure.
bool WritePng(const std::string& path, const platform::Picture& picture);

}  // namespace game
