// Kill trials: a headless run that wins levels and spends gems is killed at a random moment;
// after each kill every file is an old or a new one, the next start falls back on nothing, and
// the profile and the preferences agree (the level reached and the gems paid for it: a pair the
// game held in memory at some moment). TUBESORT_KILL_TRIALS sets the number of trials (default
// 10; 300 for the long run).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

#include "board/levels_data.h"
#include "content/runner.h"
#include "economy/app_constant.h"
#include "economy/player_info.h"
#include "economy/player_info_file.h"
#include "folder_fixture.h"
#include "levels/game_manager.h"
#include "platform/prefs.h"

namespace {

using State = std::pair<int, int>;  // level to play next, gems

const std::string kScript = std::string(TUBESORT_SOURCE_DIR) + "/tests/reliability/data/win_and_spend.txt";
const std::string kCatalogue = std::string(TUBESORT_SOURCE_DIR) + "/tests/scene/data/levels_small.json";

int Trials() {
  const char* v = std::getenv("TUBESORT_KILL_TRIALS");
  return v != nullptr ? std::max(1, std::atoi(v)) : 10;
}

content::RunnerOptions Options(const std::string& dir) {
  content::RunnerOptions o;
  o.dataDir = dir;
  o.catalogueFile = kCatalogue;
  o.prefs = {{"IsTutorialOn", "0"}, {"EulaAccepted", "1"}};
  return o;
}

int InitialGems() { return InitialPlayerInfo().GetGems()->Count(); }

// Every (level, gems) the uninterrupted run holds in memory, sampled after each frame.
std::set<State> MemoryStates(const std::string& dir) {
  std::set<State> states{{0, InitialGems()}};
  content::Runner runner(Options(dir));
  auto sample = [&] {
    if (GameManager::GM != nullptr && GameManager::GM->playerInfo.GetGems() != nullptr) {
      states.emplace(prefs_table::currentLevel.Get(), GameManager::GM->playerInfo.GetGems()->Count());
    }
  };
  EXPECT_TRUE(runner.Start());
  std::ifstream in(kScript);
  std::ostringstream out;
  for (std::string line; std::getline(in, line);) {
    double seconds = 0;
    if (line.rfind("wait ", 0) == 0 && (seconds = std::stod(line.substr(5))) > 0) {
      for (double t = 0; t < seconds; t += platform::HeadlessApp::kDefaultStep) {
        runner.Frames(1);
        sample();
      }
    } else {
      runner.Execute(line, out);
      sample();
    }
  }
  return states;
}

// The files as the killed run left them; "" when every file reads.
std::string ReadFiles(const std::string& dir, State& disk) {
  disk = {0, InitialGems()};
  if (auto bytes = platform::ReadWholeFile(dir + "/PlayerInfo.txt")) {
    std::string why;
    auto p = player_info_file::Decode(*bytes, &why);
    if (!p) return "profile unreadable: " + why;
    disk.second = p->GetGems()->Count();
  }
  if (auto text = platform::ReadWholeFile(dir + "/prefs.json")) {
    std::string why;
    auto values = platform::prefs::ParseFileText(*text, &why);
    if (!values) return "preferences unreadable: " + why;
    if (auto it = values->find(AppConstant::currentLevel); it != values->end()) disk.first = std::get<int32_t>(it->second);
  }
  if (auto text = platform::ReadWholeFile(dir + "/StarsData.json")) {
    std::string why;
    if (!levels_json::ReadStarsLevels(*text, &why)) return "stars unreadable: " + why;
  }
  return {};
}

pid_t StartHeadless(const std::string& dir) {
  const std::string binary = std::string(TUBESORT_BINARY_DIR) + "/tubesort-headless";
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(binary.c_str(), binary.c_str(), "--data-dir", dir.c_str(), "--pref", "IsTutorialOn=0", "--pref", "EulaAccepted=1",
            "--catalogue", kCatalogue.c_str(), kScript.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

using KillTrials = FolderTest;

TEST_F(KillTrials, EveryKillLeavesFilesThatReadAndAgree) {
  const std::set<State> memory = MemoryStates(dir_ + "/reference");
  // How long a whole run takes: kills fall anywhere within it.
  const auto started = std::chrono::steady_clock::now();
  {
    const pid_t pid = StartHeadless(dir_ + "/whole");
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  std::mt19937_64 rng(20);
  int disagreements = 0, unreadable = 0, fallbacks = 0;
  std::string first;
  const int trials = Trials();
  for (int trial = 0; trial < trials; ++trial) {
    const std::string dir = dir_ + "/trial";
    std::filesystem::remove_all(dir);
    const auto delay = std::chrono::microseconds(rng() % static_cast<uint64_t>(whole.count() + 1));
    const pid_t pid = StartHeadless(dir);
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);

    State disk;
    const std::string bad = ReadFiles(dir, disk);
    const std::string where = "trial " + std::to_string(trial) + " (killed after " + std::to_string(delay.count()) + " us): ";
    if (!bad.empty()) {
      ++unreadable;
      if (first.empty()) first = where + bad;
    } else if (memory.count(disk) == 0) {
      ++disagreements;
      if (first.empty()) {
        first = where + "level " + std::to_string(disk.first) + " with " + std::to_string(disk.second) +
                " gems, a pair the game never held";
      }
    }
    // The next start: stale temporary files go, nothing is refused.
    {
      content::Runner next(Options(dir));
      EXPECT_TRUE(next.Start()) << where;
      for (const std::string& line : next.TakeLog()) {
        if (line.find("unreadable") != std::string::npos || line.find("not a valid") != std::string::npos) {
          ++fallbacks;
          if (first.empty()) first = where + "next start: " + line;
        }
      }
      for (const auto& e : std::filesystem::directory_iterator(dir)) {
        EXPECT_NE(e.path().extension(), ".tmp") << where << e.path();
      }
    }
  }
  std::printf("kill trials: %d, unreadable files %d, fallbacks at the next start %d, disagreements %d\n", trials, unreadable,
              fallbacks, disagreements);
  EXPECT_EQ(unreadable + fallbacks + disagreements, 0) << first;
}

}  // namespace
