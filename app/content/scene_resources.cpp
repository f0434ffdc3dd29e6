#include "content/scene_resources.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "content/art.h"
#include "content/sound.h"
#include "platform/resources.h"

namespace content {
namespace {

std::shared_ptr<const platform::Picture> LoadGeneratedPicture(std::string_view path) {
  static ArtLibrary library;
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  // Handed over, not copied: the resources keep the picture from here on.
  ArtImage image = library.Take(path);
  if (image.Empty()) return nullptr;
  auto picture = std::make_shared<platform::Picture>();
  picture->width = image.width;
  picture->height = image.height;
  picture->rgba = std::move(image.rgba);
  return picture;
}

std::shared_ptr<const platform::AudioClip> LoadGeneratedClip(std::string_view path) {
  static std::map<std::string, std::shared_ptr<const platform::AudioClip>, std::less<>> cache;
  static std::mutex mutex;
  constexpr std::string_view kPrefix = "Sounds/";
  if (path.substr(0, kPrefix.size()) != kPrefix) return nullptr;
  // Held through synthesis, so simultaneous requests for "Sounds/tubeSelect" render "tubeSelect"
  // once; the second finds it in the cache.
  std::lock_guard<std::mutex> lock(mutex);
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  const std::string_view name = path.substr(kPrefix.size());
  SoundClip clip = name == kMusicCue ? GenerateMusic() : GenerateSound(name);
  if (clip.samples.empty()) return nullptr;
  auto out = std::make_shared<platform::AudioClip>();
  out->name = std::string(name);
  out->sampleRate = clip.sampleRate;
  out->samples = std::move(clip.samples);
  cache.emplace(std::string(path), out);
  return out;
}

}  // namespace

platform::PictureLoader GeneratedPictureLoader() { return LoadGeneratedPicture; }
platform::ClipLoader GeneratedClipLoader() { return LoadGeneratedClip; }

void InstallGeneratedResources() {
  platform::SetPictureLoader(LoadGeneratedPicture);
  platform::SetClipLoader(LoadGeneratedClip);
}

}  // namespace content
