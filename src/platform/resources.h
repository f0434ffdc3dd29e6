#pragma once
// Resources by path: pictures, templates and audio clips registered by the app (or supplied by
// a loader it installs). A missing resource gives nullptr / an empty template and a log line.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace platform {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<int16_t> samples;  // mono
  float Length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f; }
};

void RegisterPicture(std::string path, std::shared_ptr<const Picture> picture);
// The registered picture, else the loader's (remembered), else nullptr with the log line
// "Missing picture: " + path.
std::shared_ptr<const Picture> LoadPicture(std::string_view path);
using PictureLoader = std::function<std::shared_ptr<const Picture>(std::string_view path)>;
void SetPictureLoader(PictureLoader loader);

void RegisterTemplate(std::string path, Template factory);
// A copy of the registered template; an empty one with the log line "Missing template: " + path.
Template LoadTemplate(std::string_view path);

void RegisterClip(std::string path, std::shared_ptr<const AudioClip> clip);
// As LoadPicture, with "Missing audio clip: " + path.
std::shared_ptr<const AudioClip> LoadClip(std::string_view path);
using ClipLoader = std::function<std::shared_ptr<const AudioClip>(std::string_view path)>;
void SetClipLoader(ClipLoader loader);

// Forgets everything registered and the loaders (tests).
void ClearResources();

}  // namespace platform
