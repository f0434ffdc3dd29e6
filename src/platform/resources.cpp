#include "platform/resources.h"

#include <map>

#include "platform/log.h"

namespace platform {
namespace {

struct Store {
  // std::less<> lets find compare a string_view with the keys without building a std::string for
  // each lookup.
  std::map<std::string, std::shared_ptr<const Picture>, std::less<>> pictures;
  std::map<std::string, Template, std::less<>> templates;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
  PictureLoader pictureLoader;
  ClipLoader clipLoader;
};

Store& TheStore() {
  // Built on first use, so registrations made while other statics are being set up already find
  // it.
  static Store store;
  return store;
}

template <class T, class Loader>
std::shared_ptr<const T> Find(std::map<std::string, std::shared_ptr<const T>, std::less<>>& map, const Loader& loader,
                              std::string_view path, std::string_view missing) {
  if (auto it = map.find(path); it != map.end()) return it->second;
  if (loader) {
    if (std::shared_ptr<const T> loaded = loader(path)) {
      // Successes are remembered, but a null from the loader is not, so the next lookup of that
      // path asks the loader again.
      map.emplace(std::string(path), loaded);
      return loaded;
    }
  }
  Log(std::string(missing) + std::string(path));
  return nullptr;
}

}  // namespace

void RegisterPicture(std::string path, std::shared_ptr<const Picture> picture) {
  TheStore().pictures[std::move(path)] = std::move(picture);
}

std::shared_ptr<const Picture> LoadPicture(std::string_view path) {
  Store& s = TheStore();
  return Find(s.pictures, s.pictureLoader, path, "Missing picture: ");
}

void SetPictureLoader(PictureLoader loader) { TheStore().pictureLoader = std::move(loader); }

void RegisterTemplate(std::string path, Template factory) { TheStore().templates[std::move(path)] = std::move(factory); }

Template LoadTemplate(std::string_view path) {
  Store& s = TheStore();
  if (auto it = s.templates.find(path); it != s.templates.end()) return it->second;
  Log("Missing template: " + std::string(path));
  return {};
}

void RegisterClip(std::string path, std::shared_ptr<const AudioClip> clip) {
  TheStore().clips[std::move(path)] = std::move(clip);
}

std::shared_ptr<const AudioClip> LoadClip(std::string_view path) {
  Store& s = TheStore();
  return Find(s.clips, s.clipLoader, path, "Missing audio clip: ");
}

void SetClipLoader(ClipLoader loader) { TheStore().clipLoader = std::move(loader); }

void ClearResources() {
  Store& s = TheStore();
  s.pictures.clear();
  s.templates.clear();
  s.clips.clear();
  s.pictureLoader = nullptr;
  s.clipLoader = nullptr;
}

}  // namespace platform
