// Cost of the game scene, headless: the CPU time of one frame (updates, tasks, tweens) with an
// 18-tube board while a move is in flight, and the time of a full reload of the game scene.
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "board/container_manager.h"
#include "board/tube.h"
#include "content/runner.h"
#include "economy/app_constant.h"
#include "economy/player_info.h"
#include "platform/data_folder.h"

namespace {

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

double WallMs() { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

struct Stats {
  double median = 0, p90 = 0, max = 0;
};

Stats Summarise(std::vector<double> v) {
  Stats s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.median = v[v.size() / 2];
  s.p90 = v[v.size() * 9 / 10];
  s.max = v.back();
  return s;
}

// 18 tubes, 16 colours dealt so that every tube has a run on top, two empty tubes.
std::string Catalogue() {
  std::string items;
  for (int t = 0; t < 16; ++t) {
    const int a = t, b = (t + 5) % 16;
    const int balls[4] = {b, a, a, a};
    for (int v : balls) items += (items.empty() ? "" : ",") + std::to_string(v);
  }
  return R"({"levels":[{"levelNumber":1,"starsEarned":0,"containerCount":18,"itemCount":16,"items":[)" + items + "]}]}";
}

}  // namespace

// A folder of this run's own (two runs side by side do not share one), removed after everything
// that writes into it, the runner's save at its end included.
struct ScratchFolder {
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("tubesort-scene-bench-" + std::to_string(::getpid()));
  ScratchFolder() { std::filesystem::create_directories(path); }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

int main() {
  const ScratchFolder scratch;
  const std::filesystem::path& dir = scratch.path;
  const std::string catalogue = (dir / "bench.json").string();
  platform::WriteFileAtomic(catalogue, Catalogue());

  content::RunnerOptions options;
  options.dataDir = (dir / "data").string();
  options.catalogueFile = catalogue;
  options.prefs = {{"IsTutorialOn", "0"}, {"EulaAccepted", "1"}};
  content::Runner runner(options);
  if (!runner.Start()) {
    std::fputs("the game scene did not start\n", stderr);
    std::filesystem::remove_all(dir);
    return 1;
  }
  runner.Tap("PlayBtn");
  runner.Wait(0.5);
  runner.UntilIdle(10);

  // Frames in mid-move: a run of three balls goes onto an empty tube, then on between the two
  // empty tubes, again and again.
  std::vector<double> frames;
  int moves = 0;
  int from = 0, to = 16;
  while (frames.size() < 5000 && moves < 400) {
    runner.TapTube(from);
    runner.TapTube(to);
    ++moves;
    while (!AppConstant::isEnableSelection(InputLock::Current())) {
      const double t0 = ThreadCpuMs();
      runner.Frames(1);
      frames.push_back(ThreadCpuMs() - t0);
    }
    runner.UntilIdle(5);
    from = to;
    to = to == 16 ? 17 : 16;
  }
  if (frames.empty()) {
    std::fprintf(stderr, "scene bench: no move ran on the board (a panel in the way?)\n");
    std::filesystem::remove_all(dir);
    return 1;
  }
  const Stats frame = Summarise(frames);

  // Full reloads of the game scene: unload (the profile is saved), build, first frame (the
  // level is dealt and the view fitted).
  std::vector<double> reloads, reloadsCpu;
  for (int i = 0; i < 200; ++i) {
    const double w0 = WallMs();
    const double c0 = ThreadCpuMs();
    runner.Reload();
    reloadsCpu.push_back(ThreadCpuMs() - c0);
    reloads.push_back(WallMs() - w0);
    runner.UntilIdle(5);
  }
  // The part of a reload that is the profile file's atomic write (synced to the disk).
  std::vector<double> saves;
  const PlayerInfo profile = InitialPlayerInfo();
  for (int i = 0; i < 50; ++i) {
    const double w0 = WallMs();
    PlayerInfo::Save(profile);
    saves.push_back(WallMs() - w0);
  }
  const Stats save = Summarise(saves);
  const Stats reload = Summarise(reloads);
  const Stats reloadCpu = Summarise(reloadsCpu);

  std::printf("game scene, 18 tubes, headless\n");
  std::printf("  frame in mid-move (CPU): median %.4f ms, p90 %.4f ms, max %.3f ms over %zu frames of %d moves (goal < 0.2 ms)\n",
              frame.median, frame.p90, frame.max, frames.size(), moves);
  std::printf("  full scene reload: median %.3f ms wall (%.3f ms CPU), p90 %.3f ms wall over %zu reloads (goal < 5 ms)\n",
              reload.median, reloadCpu.median, reload.p90, reloads.size());
  std::printf("    of which the profile save at scene end: median %.3f ms wall (data folder %s)\n", save.median,
              options.dataDir.c_str());
  return 0;
}
