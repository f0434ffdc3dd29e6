#include "game_setup.h"

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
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

// Takes the map by value, so the samples can be moved out of it instead of copied.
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
    // An empty image is passed over, so no picture without pixels is registered under its path.
    if (image.Empty()) continue;
    auto picture = std::make_shared<platform::Picture>();
    picture->width = image.width;
    picture->height = image.height;
    picture->rgba = std::move(image.rgba);
    platform::RegisterPicture(path, std::move(picture));
  }
}

// What the first screen shows: the title screen, a fresh install's agreement over it, and the
// window's icon. Drawn first; the first frame waits for these alone.
const std::vector<std::string>& FirstScreenPictures() {
  static const std::vector<std::string> paths = {paths::Background(0),
                                                 std::string(paths::kGlow),
                                                 std::string(paths::kSunRays),
                                                 std::string(paths::kTube),
                                                 std::string(paths::kTubeFront),
                                                 std::string(paths::kProgressBack),
                                                 std::string(paths::kProgressFill),
                                                 std::string(paths::kPanel),
                                                 std::string(paths::kButtonGreen),
                                                 std::string(paths::kButtonBlue),
                                                 std::string(paths::kButtonGrey),
                                                 paths::SkinShape(ShapeType::CIRCLE),
                                                 paths::SkinDetail(ShapeType::CIRCLE),
                                                 paths::BallThumbnail(ShapeType::CIRCLE)};
  return paths;
}

// Cores this process may run on (a taskset counts).
size_t UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<size_t>(std::max(1, CPU_COUNT(&set)));
  return std::max(1u, std::thread::hardware_concurrency());
}

// Work for later screens gives way to the first frame: the calling thread runs at a lower
// priority (nice 10; the thread alone, Linux's nice is per thread).
void GiveWay() { setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10); }

// What the threads are still making, taken in at the first request for one of its pictures
// (waiting for the threads then); the futures are owned by the caller of SetUpGame.
struct Pending {
  std::vector<std::future<PreparedArt>>* art = nullptr;
  std::set<std::string, std::less<>> artPaths;  // what those will bring
};
Pending& Waiting() {
  static Pending pending;
  return pending;
}

// Takes in every result of `futures`, waiting for those still at work.
template <class T, class Register>
bool TakeAll(std::vector<std::future<T>>* futures, Register take) {
  if (futures == nullptr) return false;
  bool any = false;
  for (auto& f : *futures) {
    if (!f.valid()) continue;
    take(f.get());
    any = true;
  }
  return any;
}

// The threads made their pictures and sounds in malloc arenas of their own: what they freed on
// the way goes back to the system.
void TrimArenas() { malloc_trim(0); }

// Pictures are drawn on their first request; one a thread is making is waited for rather than
// drawn a second time. (Again after the game content installed its loaders.)
void InstallLoaders() {
  content::InstallGeneratedResources();
  platform::SetPictureLoader(
      [generated = content::GeneratedPictureLoader()](std::string_view path) -> std::shared_ptr<const platform::Picture> {
        Pending& p = Waiting();
        if (p.artPaths.count(path) == 0) return generated(path);
        p.artPaths.clear();
        if (TakeAll(p.art, RegisterArt)) TrimArenas();
        return platform::LoadPicture(path);
      });
}

}  // namespace

std::vector<std::future<PreparedArt>> StartPreparingArt() {
  std::vector<std::future<PreparedArt>> out;
  // The first screen's pictures first, on a thread of their own at the normal priority.
  out.push_back(std::async(std::launch::async, [] {
    content::ArtLibrary library;
    PreparedArt art;
    for (const std::string& path : FirstScreenPictures()) {
      if (const content::ArtImage* image = library.Find(path)) art.emplace_back(path, *image);
    }
    return art;
  }));
  // The rest, every n-th picture on each of the other threads (the generators are pure
  // functions), giving way to the window and the first frame.
  const std::set<std::string, std::less<>> first(FirstScreenPictures().begin(), FirstScreenPictures().end());
  const size_t threads = std::clamp<size_t>(UsableCores() - 1, 1, 4);
  for (size_t t = 0; t < threads; ++t) {
    out.push_back(std::async(std::launch::async, [t, threads, first] {
      GiveWay();
      PreparedArt art;
      const auto& makers = content::SpriteMakers();
      for (size_t i = t; i < makers.size(); i += threads) {
        if (first.count(makers[i].path) == 0) art.emplace_back(std::string(makers[i].path), makers[i].make());
      }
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
  InstallLoaders();
  InstallPictureBorders();
  // The first screen's pictures now; the rest of what the threads make comes in at its first
  // request (by then long made), and what no thread makes is drawn on first use.
  Pending& pending = Waiting();
  pending.art = options.art;
  if (options.art != nullptr && !options.art->empty() && options.art->front().valid()) {
    RegisterArt(options.art->front().get());
    const std::set<std::string, std::less<>> first(FirstScreenPictures().begin(), FirstScreenPictures().end());
    for (const content::SpriteMaker& maker : content::SpriteMakers()) {
      if (first.count(maker.path) == 0) pending.artPaths.emplace(maker.path);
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
  InstallLoaders();
  // The first scene's audio manager takes every sound as it is built.
  if (TakeAll(options.sounds, RegisterSounds)) TrimArenas();
  app.keyTarget = content::KeyTarget;
  app.engine().LoadScene(content::kSplashScene);
}

}  // namespace game
