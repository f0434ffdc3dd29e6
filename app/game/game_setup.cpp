#include "game_setup.h"

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "board/container.h"
#include "board/container_manager.h"
#include "board_demo.h"
#include "content/art.h"
#include "content/art_paths.h"
#include "content/game_scene.h"
#include "content/png.h"
#include "content/scene_art.h"
#include "content/sound.h"
#include "levels/ui_manager.h"
#include "platform/data_folder.h"
#include "platform/log.h"
#include "platform/sdl/scene_renderer.h"

namespace game {
namespace {

namespace paths = content::paths;

// Picture names the scene uses that are the art's under another name.
// NOTE: goes once the scene content names the art's paths itself.
std::string_view ArtPathFor(std::string_view path) {
  static const std::pair<std::string_view, std::string_view> kAliases[] = {
      {scene_art::kTubeGlass, paths::kTube}, {scene_art::kTubeFront, paths::kTubeFront},
      {scene_art::kTick, paths::kTick},      {scene_art::kKey, paths::kKey},
      {scene_art::kChest, paths::kChestClosed},
  };
  for (const auto& [from, to] : kAliases) {
    if (path == from) return to;
  }
  return path;
}

content::ArtLibrary& Library() {
  static content::ArtLibrary library;
  return library;
}

void InstallArt() {
  platform::SetPictureLoader([](std::string_view path) -> std::shared_ptr<const platform::Picture> {
    const content::ArtImage* image = Library().Find(ArtPathFor(path));
    if (image == nullptr || image->Empty()) return nullptr;
    auto picture = std::make_shared<platform::Picture>();
    picture->width = image->width;
    picture->height = image->height;
    picture->rgba = image->rgba;
    return picture;
  });
  // Buttons and panels stretch by nine slices.
  using platform::sdl::SliceBorder;
  const float b = static_cast<float>(paths::kButtonSlice);
  const float p = static_cast<float>(paths::kPanelSlice);
  for (std::string_view button : {paths::kButtonGreen, paths::kButtonBlue, paths::kButtonOrange, paths::kButtonGrey,
                                  paths::kTile, paths::kProgressBack, paths::kPanelDark}) {
    platform::sdl::SetPictureBorder(std::string(button), SliceBorder{b, b, b, b});
  }
  platform::sdl::SetPictureBorder(std::string(paths::kPanel), SliceBorder{p, p, p, p});
}

void RegisterSounds(const content::SoundMap& sounds) {
  for (const auto& [name, clip] : sounds) {
    auto audio = std::make_shared<platform::AudioClip>();
    audio->name = name;
    audio->sampleRate = clip.sampleRate;
    audio->samples = clip.samples;
    platform::RegisterClip("Sounds/" + name, std::move(audio));
  }
}

platform::GameObject* ShownObject(const char* name) { return platform::FindObject(name); }

// Keys beyond the phone: 1-9 and 0 tap tubes 1-10, U undo, H hint, Escape pause / resume.
platform::GameObject* KeyTarget(platform::KeyCode key) {
  using platform::KeyCode;
  if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) {
    const int digit = static_cast<int>(key) - '0';
    const int id = digit == 0 ? 9 : digit - 1;
    ContainerManager* cm = ContainerManager::CM;
    Container* tube = cm != nullptr ? cm->GetContainer(id) : nullptr;
    return tube != nullptr && tube->gameObject().activeInHierarchy() ? &tube->gameObject() : nullptr;
  }
  UiManager* ui = UiManager::instance;
  auto shown = [](platform::Button* b) -> platform::GameObject* {
    return b != nullptr && b->gameObject().activeInHierarchy() ? &b->gameObject() : nullptr;
  };
  switch (key) {
    case KeyCode::U:
      return ui != nullptr ? shown(ui->undoBtn) : ShownObject("UndoBtn");
    case KeyCode::H:
      return ui != nullptr ? shown(ui->hintBtn) : ShownObject("HintBtn");
    case KeyCode::Escape:
      if (platform::GameObject* resume = ShownObject("ResumeBtn")) return resume;
      return ShownObject("PauseBtn");
    default:
      return nullptr;
  }
}

}  // namespace

bool WritePng(const std::string& path, const platform::Picture& picture) {
  if (picture.width <= 0 || picture.height <= 0) {
    platform::LogWarning("Screenshot: no frame to write");
    return false;
  }
  content::ArtImage image;
  image.width = picture.width;
  image.height = picture.height;
  image.rgba = picture.rgba;
  const std::vector<uint8_t> png = content::EncodePng(image);
  if (png.empty()) {
    platform::LogWarning("Screenshot: cannot encode " + path);
    return false;
  }
  const bool ok = platform::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  if (ok) platform::Log("Screenshot: " + path);
  return ok;
}

void SetUpGame(platform::sdl::SdlApp& app, const SetupOptions& options) {
  InstallArt();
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
  if (std::optional<std::string> text = platform::ReadWholeFile(content::DefaultCataloguePath())) {
    gameContent.catalogueText = std::move(*text);
  } else {
    platform::LogWarning("Cannot read the level catalogue " + content::DefaultCataloguePath());
  }
  content::RegisterGameContent(app.engine(), gameContent);
  // The synthesized cues replace the content's placeholder tones.
  RegisterSounds(options.sounds != nullptr ? *options.sounds : content::GenerateSounds(true));
  app.keyTarget = KeyTarget;
  app.engine().LoadScene(content::kSplashScene);
}

}  // namespace game
