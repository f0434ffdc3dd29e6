// The front end's figures in the real window: the game program started under Xvfb with the
// software renderer at 1080 x 1920. Prints the time from start to the first drawn frame (art
// and sounds made on the way), the frame of the first screen composed whole (it changes
// nothing once shown, so --redraw makes every frame pay for all of it), the frame time of a
// busy 18-tube board with balls in flight (50th and 99th percentile, worst), the same board
// composed whole every frame, and the peak memory of the runs.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process.h"

namespace {

namespace fs = std::filesystem;

// The game under Xvfb with the software renderer and no sound; its output and errors together.
std::string RunGame(const std::string& game, std::vector<std::string> args, int& status) {
  std::vector<std::string> command = {"xvfb-run", "-a", "-s", "-screen 0 1200x2000x24", game, "--size", "1080x1920", "--timing"};
  command.insert(command.end(), args.begin(), args.end());
  platform::ProcessOptions options;
  options.env = {{"SDL_RENDER_DRIVER", "software"}, {"SDL_AUDIODRIVER", "dummy"}};
  options.mergeErr = true;
  platform::ProcessResult r = platform::RunProcess(command, options);
  status = r.exitCode;
  return std::move(r.out);
}

// The number after `label` on the first line that holds it; -1 when absent.
double Figure(const std::string& out, const std::string& label) {
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    const size_t at = line.find(label);
    if (at != std::string::npos) return std::atof(line.c_str() + at + label.size());
  }
  return -1;
}

// A figure of the "total:" line (the whole frame's 50th and 99th percentile, worst); -1 when absent.
double Spread(const std::string& out, const std::string& label) {
  const size_t at = out.find("total: p50");
  return at == std::string::npos ? -1 : Figure(out.substr(at), label);
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string SelfDir() {
  std::string self(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
  self.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return fs::path(self).parent_path().string();
}

}  // namespace

int main() {
  if (!platform::OnPath("xvfb-run")) {
    std::puts("render benchmark: xvfb-run not found (apt-get install xvfb xauth); skipped");
    return 0;
  }
  const fs::path game = fs::path(SelfDir()) / "tubesort";
  if (!fs::exists(game)) {
    std::printf("render benchmark: %s not built; skipped\n", game.string().c_str());
    return 0;
  }
  const fs::path data = fs::temp_directory_path() / ("tubesort-render-bench-" + std::to_string(getpid()));

  std::puts("tubesort front end, software renderer at 1080 x 1920 under Xvfb");

  // Start-up on a fresh data folder: everything from the process start to the first frame.
  std::vector<double> firstFrame, menuFrame, menuP99;
  double startPeak = 0;
  const int runs = 5;
  for (int i = 0; i < runs; ++i) {
    fs::remove_all(data);
    int status = 0;
    const std::string out = RunGame(game.string(), {"--data-dir", data.string(), "--frames", "90", "--redraw"}, status);
    if (status != 0) {
      std::printf("the game did not run (status %d):\n%s\n", status, out.c_str());
      fs::remove_all(data);
      return 1;
    }
    firstFrame.push_back(Figure(out, "first frame "));
    menuFrame.push_back(Figure(out, "total: p50 "));
    menuP99.push_back(Spread(out, "p99 "));
    startPeak = std::max(startPeak, Figure(out, "peak memory "));
  }
  fs::remove_all(data);
  std::printf("start to first frame (art and sounds included): median %.1f ms of %d runs   (goal < 300 ms)\n", Median(firstFrame),
              runs);
  std::printf("frame on the first screen, composed whole: p50 %.2f ms, p99 %.2f ms (medians of %d runs)\n", Median(menuFrame),
              Median(menuP99), runs);

  // The busy board: 18 tubes, balls always in the air with trails, confetti, the HUD; then
  // the same board composed whole every frame.
  std::string busy;
  for (bool whole : {false, true}) {
    std::vector<std::string> args = {"--demo", "--tubes", "18", "--fps", "60", "--frames", "600", "--data-dir", data.string()};
    if (whole) args.push_back("--redraw");
    int status = 0;
    const std::string out = RunGame(game.string(), args, status);
    fs::remove_all(data);
    if (status != 0) {
      std::printf("the board run failed (status %d):\n%s\n", status, out.c_str());
      return 1;
    }
    std::printf(
        "%s: p50 %.2f ms, p99 %.2f ms, worst %.2f ms (draw p50 %.2f ms, present p50 %.2f ms)%s\n",
        whole ? "the same board composed whole every frame" : "frame with 18 tubes and balls in flight over 600 frames at 60 fps",
        Figure(out, "total: p50 "), Spread(out, "p99 "), Spread(out, "worst "), Figure(out, "draw: p50 "),
        Figure(out, "present: p50 "), whole ? "" : "   (goal p50 < 2.5 ms)");
    if (!whole) busy = out;
  }
  std::printf("peak memory: %.1f MB starting the game, %.1f MB on the busy board   (goal < 150 MB)\n", startPeak,
              Figure(busy, "peak memory "));
  return 0;
}
