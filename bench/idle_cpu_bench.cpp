// What the game costs while nothing happens on screen: the windowed game is started on a fresh
// data folder under the virtual X display, left alone to settle, and the processor time it
// uses over the next seconds is read from /proc (user + system time of the process).
//
//   bench_idle_cpu_bench [--game PATH] [--seconds N] [--settle N]
//
// Two screens: level 1 at rest (a returning player's data folder; nothing moves) and a fresh
// install's first screen, the user agreement. One line per screen and way of showing frames
// (window surface, accelerated renderer):
//   idle CPU, level 1 at rest, software: 0.40 % of a core over 10 s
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

double Measure(const std::string& game, bool software, const std::string& script, double settle, double seconds) {
  const bool returning = !script.empty();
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
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--game") game = argv[i + 1];
    if (key == "--seconds") seconds = std::atof(argv[i + 1]);
    if (key == "--settle") settle = std::atof(argv[i + 1]);
  }
  const std::filesystem::path script =
      std::filesystem::temp_directory_path() / ("tubesort-idle-" + std::to_string(getpid()) + ".txt");
  std::ofstream(script) << "wait 3\ntap PlayBtn\nwait 100000\n";
  struct Screen {
    const char* name;
    std::string script;
  };
  for (const Screen& screen : {Screen{"level 1 at rest", script.string()}, Screen{"fresh install, the user agreement", ""}}) {
    for (bool software : {true, false}) {
      const double percent = Measure(game, software, screen.script, settle, seconds);
      std::printf("idle CPU, %s, %s: %.2f %% of a core over %.0f s\n", screen.name,
                  software ? "software" : "accelerated", percent, seconds);
      std::fflush(stdout);
    }
  }
  std::filesystem::remove(script);
  return 0;
}
