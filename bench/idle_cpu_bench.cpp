// What the game costs while a player rests on a screen: the windowed game is started on a
// fresh data folder under the virtual X display, led to the screen by a script, left alone to
// settle, and the processor time it uses over the next seconds is read from /proc (user +
// system time of the process). A screen may keep a gentle animation running (an attention
// pulse): it should cost only its own tiles at its own frame rate.
//
//   bench_idle_cpu_bench [--game PATH] [--seconds N] [--settle N] [--screen WORD]
//
// Every screen a player can rest on (--screen keeps those whose name holds WORD), each on both
// ways of showing frames (window surface; the accelerated renderer where the machine has one
// that draws on a graphics processor, else what the game takes instead):
//   idle CPU, main menu, software: 0.40 % of a core over 10 s
// Starts itself again under xvfb-run when no display is set.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// utime + stime of a process, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double Measure(const std::string& game, bool software, bool returning, const std::string& script, double settle, double seconds) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("tubesort-idle-" + std::to_string(getpid()) + (software ? "-s" : "-a"));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  if (returning) std::ofstream(data / "prefs.json") << R"({"EulaAccepted": 1, "IsTutorialOn": 0})";
  std::vector<std::string> words{game, "--data-dir", data.string(), "--size", "1080x1920"};
  if (software) words.push_back("--software");
  if (!script.empty()) {
    words.push_back("--script");
    words.push_back(script);
  }
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(settle));
  const double before = CpuSeconds(pid);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double after = CpuSeconds(pid);
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  std::filesystem::remove_all(data);
  if (before < 0 || after < 0) return -1;
  return (after - before) / seconds * 100.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr || std::getenv("DISPLAY")[0] == '\0') {
    std::vector<char*> args;
    std::string xvfb = "xvfb-run", a = "-a", s = "-s", screen = "-screen 0 1280x2048x24";
    args.push_back(xvfb.data());
    args.push_back(a.data());
    args.push_back(s.data());
    args.push_back(screen.data());
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::perror("idle bench: cannot start xvfb-run (apt-get install xvfb xauth)");
    return 1;
  }
  std::string self(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
  self.resize(n > 0 ? static_cast<size_t>(n) : 0);
  std::string game = (std::filesystem::path(self).parent_path() / "tubesort").string();
  double seconds = 10, settle = 4;
  std::string only;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--game") game = argv[i + 1];
    if (key == "--seconds") seconds = std::atof(argv[i + 1]);
    if (key == "--settle") settle = std::atof(argv[i + 1]);
    if (key == "--screen") only = argv[i + 1];
  }
  // Level 1 of the shipped catalogue is won in three pours (tubes from 0).
  const std::string win =
      "tap PlayBtn\nwait 1\ntap tube 0\nwait 0.6\ntap tube 2\nwait 0.8\ntap tube 1\nwait 0.6\n"
      "tap tube 2\nwait 0.8\ntap tube 0\nwait 0.6\ntap tube 1\nwait 5\n";
  struct Screen {
    const char* name;
    bool returning;      // a returning player's data folder (else a fresh install)
    std::string script;  // how to get there from the start
  };
  const std::vector<Screen> screens{
      {"main menu", true, "wait 3\n"},
      {"menu, levels page", true, "wait 3\ntap LevelsTab\nwait 1\n"},
      {"menu, settings page", true, "wait 3\ntap SettingsTab\nwait 1\n"},
      {"store", true, "wait 3\ntap StoreTab\nwait 1\n"},
      {"level grid", true, "wait 3\ntap LevelsTab\nwait 1\ntap OpenLevelsBtn\nwait 1\n"},
      {"spin panel", true, "wait 3\ntap SpinBtn\nwait 1\n"},
      {"level 1 at rest", true, "wait 3\ntap PlayBtn\nwait 1\n"},
      {"pause", true, "wait 3\ntap PlayBtn\nwait 1\ntap PauseBtn\nwait 1\n"},
      {"level complete", true, "wait 3\n" + win},
      {"fresh install, the user agreement", false, ""},
  };
  const std::filesystem::path script =
      std::filesystem::temp_directory_path() / ("tubesort-idle-" + std::to_string(getpid()) + ".txt");
  for (const Screen& screen : screens) {
    if (!only.empty() && std::string(screen.name).find(only) == std::string::npos) continue;
    double lead = 0;  // the script's own waits come before the settling
    std::istringstream words(screen.script);
    for (std::string word; words >> word;) {
      double wait = 0;
      if (word == "wait" && words >> wait) lead += wait;
    }
    for (bool software : {true, false}) {
      // The script ends there: the game then runs on its measured clock, as a player's does.
      if (!screen.script.empty()) std::ofstream(script) << screen.script;
      const double percent =
          Measure(game, software, screen.returning, screen.script.empty() ? "" : script.string(), settle + lead, seconds);
      std::printf("idle CPU, %s, %s: %.2f %% of a core over %.0f s\n", screen.name, software ? "software" : "accelerated",
                  percent, seconds);
      std::fflush(stdout);
    }
  }
  std::filesystem::remove(script);
  return 0;
}
