#include "game_setup.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <thread>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "board/container.h"
#include "board/container_manager.h"
#include "board/levels_data.h"
#include "board_demo.h"
#include "picture_borders.h"
#include "content/art.h"
#include "content/art_paths.h"
#include "content/game_scene.h"
#include "content/key_targets.h"
#include "content/scene_resources.h"
#include "content/sound.h"
#include "levels/ui_manager.h"
#include "platform/data_folder.h"
#include "platform/log.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/scene_renderer.h"

namespace game {
namespace {

namespace paths = content::paths;

void InstallArt() {
  content::InstallGeneratedResources();  // pictures drawn on their first request
  InstallPictureBorders();
}

void RegisterSounds(content::SoundMap sounds) {
  for (auto& [name, clip] : sounds) {
    auto audio = std::make_shared<platform::AudioClip>();
    audio->name = name;
    audio->sampleRate = clip.sampleRate;
    audio->samples = std::move(clip.samples);
    platform::RegisterClip("Sounds/" + name, std::move(audio));
  }
}

void RegisterArt(PreparedArt art) {
  for (auto& [path, image] : art) {
    if (image.Empty()) continue;
    auto picture = std::make_shared<platform::Picture>();
    picture->width = image.width;
    picture->height = image.height;
    picture->rgba = std::move(image.rgba);
    platform::RegisterPicture(path, std::move(picture));
  }
}

}  // namespace

std::vector<std::future<PreparedArt>> StartPreparingArt() {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t threads = std::clamp<size_t>(cores > 2 ? cores - 2 : 1, 1, 4);
  std::vector<std::future<PreparedArt>> out;
  for (size_t t = 0; t < threads; ++t) {
    out.push_back(std::async(std::launch::async, [t, threads] {
      // The generators are pure functions: each thread draws every n-th picture.
      PreparedArt art;
      const auto& makers = content::SpriteMakers();
      for (size_t i = t; i < makers.size(); i += threads) art.emplace_back(std::string(makers[i].path), makers[i].make());
      if (t == threads - 1) art.emplace_back(paths::Background(0), content::GenerateBackground(0));
      return art;
    }));
  }
  return out;
}

std::vector<std::future<content::SoundMap>> StartPreparingSounds() {
  std::vector<std::future<content::SoundMap>> out;
  out.push_back(std::async(std::launch::async, [] { return content::GenerateSounds(false); }));
  out.push_back(std::async(std::launch::async, [] {
    content::SoundMap music;
    music.emplace(std::string(content::kMusicCue), content::GenerateMusic());
    return music;
  }));
  return out;
}

bool WritePng(const std::string& path, const platform::Picture& picture) {
  if (picture.width <= 0 || picture.height <= 0) {
    platform::LogWarning("Screenshot: no frame to write");
    return false;
  }
  // A screenshot goes into a folder that is there; none is made on the way.
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (std::error_code ec; !folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    platform::LogWarning("Screenshot: the folder " + folder.string() + " does not exist");
    return false;
  }
  if (!platform::sdl::SavePng(path, picture)) return false;
  platform::Log("Screenshot: " + path);
  return true;
}

void SetUpGame(platform::sdl::SdlApp& app, SetupOptions options) {
  InstallArt();
  // What was made while the window opened; the content's loaders make the rest on first use.
  if (options.art != nullptr) {
    for (auto& part : *options.art) {
      if (part.valid()) RegisterArt(part.get());
    }
  }
  if (std::shared_ptr<const platform::Picture> icon = platform::LoadPicture(paths::BallThumbnail(ShapeType::CIRCLE))) {
    app.SetWindowIcon(*icon);
  }
  if (options.demo) {
    const int tubes = options.demoTubes;
    app.engine().RegisterScene(0, "Demo", [tubes](platform::Scene& scene) { BuildBoardDemo(scene, tubes); });
    app.keyTarget = [](platform::KeyCode key) -> platform::GameObject* {
      if (key < platform::KeyCode::Alpha0 || key > platform::KeyCode::Alpha9) return nullptr;
      const int n = static_cast<int>(key) - '0';
      return platform::FindObject("Tube" + std::to_string(n == 0 ? 9 : n - 1));
    };
    app.engine().LoadScene(0);
    return;
  }
  content::GameContentOptions gameContent;
  gameContent.randomizeItemSpawning = options.randomize;
  gameContent.levelWriterTarget = options.levelWriterTarget;
  const std::string catalogue = options.catalogueFile.empty() ? content::DefaultCataloguePath() : options.catalogueFile;
  std::string why;
  if (std::optional<std::string> text = platform::ReadWholeFile(catalogue, levels_json::kMaxCatalogueBytes, &why)) {
    gameContent.catalogueText = std::move(*text);
  } else {
    platform::LogWarning("Cannot read the level catalogue " + catalogue + " (" + why + ")");
  }
  content::RegisterGameContent(app.engine(), gameContent);
  if (options.sounds != nullptr) {
    for (auto& part : *options.sounds) {
      if (part.valid()) RegisterSounds(part.get());
    }
  }
  app.keyTarget = content::KeyTarget;
  app.engine().LoadScene(content::kSplashScene);
}

}  // namespace game
