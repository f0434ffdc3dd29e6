// Start-up cost of the generated pictures and sounds: prints milliseconds for each part, cold
// (first call in the process, as at start-up) and best of several warm runs, and the memory the
// results take.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "content/art.h"
#include "content/sound.h"

namespace {

// Uses the steady clock, so a change of the system time during a run cannot distort the figure.
double Ms(const std::function<void()>& fn) {
  const auto t0 = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The first call is the cold figure, so it is only as cold as the earlier reports in main leave
// it: work they have already caused in this process is not undone. The warm figure is the minimum,
// because disturbances from the machine only add time.
void Report(const char* what, const std::function<void()>& fn, int warmRuns = 5) {
  const double cold = Ms(fn);
  double best = 1e9;
  for (int i = 0; i < warmRuns; ++i) best = std::min(best, Ms(fn));
  std::printf("%-44s cold %7.1f ms   warm %7.1f ms\n", what, cold, best);
}

// Counts pixel data alone; the paths and the map's own storage are left out.
size_t Bytes(const content::ArtMap& art) {
  size_t n = 0;
  for (const auto& [path, img] : art) n += img.rgba.size();
  return n;
}

}  // namespace

int main() {
  namespace paths = content::paths;
  // What the first screen (main menu over the board of level 1) asks for.
  const std::vector<std::string> firstScreen = {paths::SkinShape(ShapeType::CIRCLE),
                                                paths::SkinDetail(ShapeType::CIRCLE),
                                                paths::Background(0),
                                                std::string(paths::kTube),
                                                std::string(paths::kTubeFront),
                                                std::string(paths::kTubeGlow),
                                                std::string(paths::kTick),
                                                std::string(paths::kConfetti),
                                                std::string(paths::kKey),
                                                std::string(paths::kKeyInactive),
                                                std::string(paths::kBoosterUndo),
                                                std::string(paths::kBoosterHint),
                                                std::string(paths::kBoosterAddTube),
                                                std::string(paths::kBoosterSkip),
                                                std::string(paths::kCountBadge),
                                                std::string(paths::kButtonGreen),
                                                std::string(paths::kButtonBlue),
                                                std::string(paths::kButtonRound),
                                                std::string(paths::kPanelDark),
                                                std::string(paths::kIconGem),
                                                std::string(paths::kGear),
                                                std::string(paths::kHome),
                                                std::string(paths::kShop),
                                                std::string(paths::kLevels),
                                                std::string(paths::kPlay),
                                                std::string(paths::kPause),
                                                std::string(paths::kReplay),
                                                std::string(paths::kChestClosed),
                                                std::string(paths::kGiftClosed),
                                                std::string(paths::kProgressBack),
                                                std::string(paths::kProgressFill)};

  std::printf("tubesort art and sound generation, one thread\n");
  Report("first screen on demand (31 pictures)", [&] {
    content::ArtLibrary lib;
    lib.Prepare(firstScreen);
  });
  Report("sound effects (16 cues, 44.1 kHz)", [] { (void)content::GenerateSounds(false); });
  Report("music loop (24 s, 22.05 kHz)", [] { (void)content::GenerateMusic(); });
  Report("ball skins: 36 x SHAPE, DETAIL, thumbnail", [] {
    content::ArtMap m;
    content::AddSkins(m);
  });
  Report("one background (BG1)", [] { (void)content::GenerateBackground(0); });
  Report("all 18 backgrounds and thumbnails", [] { (void)content::GenerateArt({false, true, false}); });
  Report("sprites, icons, buttons, panels", [] {
    content::ArtMap m;
    content::AddSprites(m);
  });
  Report(
      "everything: GenerateArt()", [] { (void)content::GenerateArt(); }, 3);

  const content::ArtMap art = content::GenerateArt();
  const content::SoundMap sounds = content::GenerateSounds();
  size_t pcm = 0;
  for (const auto& [name, clip] : sounds) pcm += clip.samples.size() * 2;
  std::printf("memory: %zu pictures %.1f MB RGBA, %zu sounds %.1f MB PCM\n", art.size(), static_cast<double>(Bytes(art)) / 1e6,
              sounds.size(), static_cast<double>(pcm) / 1e6);
  return 0;
}
