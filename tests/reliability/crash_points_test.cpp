// A kill at every crash point of each player action: in process, the disk as it stands before each step
// that changes it (creating a temporary file, each write, each sync, each rename and removal) is
// what a kill at that moment leaves. Each is started from (the interrupted action finished or
// discarded) and must show the state before the action or the state after it, never a mix. And
// one real sweep: the headless game killed by strace at each sync, rename and removal of a win.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "content/runner.h"
#include "economy/player_info.h"
#include "economy/player_info_file.h"
#include "folder_fixture.h"
#include "levels/game_manager.h"
#include "levels/ui_manager.h"
#include "platform/main_loop.h"
#include "platform/prefs.h"
#include "purchases/grant_ledger.h"
#include "purchases/in_app_manager.h"
#include "purchases/my_iap_manager.h"

namespace {

using Files = std::map<std::string, std::string>;

// The files a player action may change, with their temporary files and the journal.
bool Kept(const std::string& name) {
  for (const char* f :
       {"PlayerInfo.txt", "prefs.json", "PurchaseLedger.json", "VIPUnsub.txt", "StarsData.json", "action.journal"}) {
    if (name.rfind(f, 0) == 0) return true;
  }
  return false;
}

Files Snapshot(const std::string& dir) {
  Files files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (!Kept(name) || !e.is_regular_file(ec)) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    files[name] = s.str();
  }
  return files;
}

// What the player owns and has reached, as the files say after a start.
std::string Observed(const std::string& dir) {
  std::ostringstream o;
  if (auto bytes = platform::ReadWholeFile(dir + "/PlayerInfo.txt")) {
    std::string why;
    auto p = player_info_file::Decode(*bytes, &why);
    if (!p) return "profile unreadable: " + why;
    for (const Currency& c : p->economy.currencies) o << CurrencyTypeName(c.type) << "=" << c.Count() << " ";
    for (const Booster& b : p->economy.boosters)
      o << BoostersTypeName(b.type) << "=" << b.Count() << (b.isUnlimited ? "+" : "") << " ";
    o << "locked:";
    for (const auto& s : p->economy.commodities.skins) o << (s->isLocked ? '1' : '0');
    o << "/";
    for (const auto& b : p->economy.commodities.backgrounds) o << (b->isLocked ? '1' : '0');
    if (p->activeItemSkin) o << " skin=" << ShapeTypeName(p->activeItemSkin->type);
  }
  if (auto text = platform::ReadWholeFile(dir + "/prefs.json")) {
    std::string why;
    auto values = platform::prefs::ParseFileText(*text, &why);
    if (!values) return "preferences unreadable: " + why;
    for (const char* key : {"currentLevel", "maxLevelsPlayed", "RewardBoxProgress", "LastCollectedTime", "SpinWheelIndex",
                            "IsSubscribed", "RemoveAd"}) {
      auto it = values->find(key);
      if (it == values->end()) continue;
      o << " " << key << "=";
      std::visit([&](const auto& v) { o << v; }, it->second);
    }
  }
  if (auto text = platform::ReadWholeFile(dir + "/PurchaseLedger.json")) {
    auto ids = grant_ledger::Parse(*text);
    if (!ids) return "ledger unreadable";
    o << " granted:";
    for (const auto& id : *ids) o << id << ",";
  }
  o << (platform::FileExists(dir + "/VIPUnsub.txt") ? " snapshot" : "");
  return o.str();
}

struct Action {
  const char* name;
  std::vector<std::string> simStore;
  std::function<void(content::Runner&)> prologue;  // up to just before the action
  std::function<void(content::Runner&)> action;
};

void Run(content::Runner& r, const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (const std::string& line : lines) EXPECT_TRUE(r.Execute(line, out)) << line << ": " << out.str();
}

void Buy(content::Runner& r, const std::string& button) {
  platform::GameObject* b = platform::FindObject(button, true);
  ASSERT_NE(b, nullptr) << button;
  b->GetComponent<IAPButtonDemo>()->PurchaseProduct();
  platform::WaitForServiceAnswers(5);
  r.Frames(10);
}

PlayerInfo& Profile() { return GameManager::GM->playerInfo; }

const std::vector<Action>& Actions() {
  static const std::vector<Action> actions = {
      {"win (collect, next level)",
       {},
       [](content::Runner& r) {
         Run(r, {"tap PlayBtn", "wait 0.5", "play-plan", "wait 4"});
       },
       [](content::Runner& r) {
         Run(r, {"tap CollectBtn", "wait 2"});
       }},
      {"purchase (gem pack)",
       {},
       [](content::Runner&) {},
       [](content::Runner& r) {
         Buy(r, "gems1/BuyBtn");
         r.Wait(2);
       }},
      {"spin",
       {},
       [](content::Runner& r) {
         Run(r, {"tap SpinBtn", "wait 1"});
       },
       [](content::Runner& r) {
         Run(r, {"tap spin", "wait 4"});
       }},
      {"chest",
       {},
       [](content::Runner& r) {
         Profile().GetKeys()->SetCount(1);
         UiManager::instance->OpenChestPanel();
         r.Wait(3.5);
       },
       [](content::Runner& r) {
         Run(r, {"tap chest2", "wait 2"});
       }},
      {"booster bought with gems",
       {},
       [](content::Runner& r) {
         Profile().economy.GetBooster(BoostersType::hint)->SetCount(0);
         Run(r, {"tap PlayBtn", "wait 0.5"});
       },
       [](content::Runner& r) {
         Run(r, {"tap HintBtn", "wait 0.5"});
       }},
      {"skip level (booster)",
       {},
       [](content::Runner& r) {
         Run(r, {"tap PlayBtn", "wait 0.5"});
       },
       [](content::Runner& r) {
         Run(r, {"tap SkipBtn", "wait 2"});
       }},
      {"unlock (random skin)",
       {},
       [](content::Runner& r) {
         Profile().GetGems()->SetCount(600);
         Run(r, {"tap StoreTab", "wait 0.6"});
       },
       [](content::Runner& r) {
         Run(r, {"tap ballRandomBtn", "wait 0.3"});
       }},  // the charge and the unlock; the reveal then dresses the board
      {"membership",
       {},
       [](content::Runner&) {},
       [](content::Runner& r) {
         Buy(r, "VIPMembershipPanel/Box/purchaseBtn");
         r.Wait(3);  // the reload after 2 s
       }},
  };
  return actions;
}

class CrashPoints : public FolderTest {
 protected:
  // The disk before every step of `a`, and after its last.
  std::vector<std::pair<std::string, Files>> Steps(const Action& a) {
    content::RunnerOptions o;
    o.dataDir = dir_ + "/run" + std::to_string(runs_++);
    o.catalogueFile = std::string(TUBESORT_SOURCE_DIR) + "/tests/scene/data/levels_small.json";
    o.prefs = {{"IsTutorialOn", "0"}, {"EulaAccepted", "1"}};
    o.clock = "2024-03-01T09:00:00Z";
    o.simStore = a.simStore;
    std::vector<std::pair<std::string, Files>> steps;
    auto runner = std::make_unique<content::Runner>(o);
    EXPECT_TRUE(runner->Start());
    platform::WaitForServiceAnswers(5);
    runner->Frames(10);
    a.prologue(*runner);
    PlayerInfo::SaveProgress(Profile());  // the disk holds what the game holds
    runner->Frames(1);
    std::mutex m;
    steps.emplace_back("before", Snapshot(o.dataDir));
    platform::SetFileStepHook([&](platform::FileStep step, const std::string& path) {
      const std::string name = std::filesystem::path(path).filename().string();
      if (!Kept(name)) return true;
      std::lock_guard<std::mutex> lock(m);
      steps.emplace_back(std::string(platform::FileStepName(step)) + " " + name, Snapshot(o.dataDir));
      return true;
    });
    a.action(*runner);
    platform::SetFileStepHook(nullptr);
    steps.emplace_back("after", Snapshot(o.dataDir));
    runner.reset();
    return steps;
  }
  int runs_ = 0;
  // A start on the files of one crash point: what it shows.
  std::string StartOn(const Files& files, int n) {
    const std::string dir = dir_ + "/point" + std::to_string(n);
    std::filesystem::create_directories(dir);
    for (const auto& [name, bytes] : files) std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    platform::OpenDataFolder(dir);
    std::string seen = Observed(dir);
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      if (e.path().extension() == ".tmp" || e.path().filename() == "action.journal")
        seen += " left: " + e.path().filename().string();
    }
    platform::CloseDataFolder();
    std::filesystem::remove_all(dir);
    return seen;
  }
};

TEST_F(CrashPoints, EveryCrashPointOfEveryActionStartsOnTheStateBeforeOrAfter) {
  std::printf("%-28s %12s %12s\n", "action", "crash points", "mixed states");
  int mixedInAll = 0;
  for (const Action& a : Actions()) {
    SCOPED_TRACE(a.name);
    const auto steps = Steps(a);
    ASSERT_GE(steps.size(), 3u);
    const std::string before = StartOn(steps.front().second, 0);
    const std::string after = StartOn(steps.back().second, 1);
    EXPECT_NE(before, after) << "the action changed nothing";
    int mixed = 0;
    for (size_t i = 1; i + 1 < steps.size(); ++i) {
      const std::string seen = StartOn(steps[i].second, static_cast<int>(i) + 1);
      if (seen == before || seen == after) continue;
      ++mixed;
      ADD_FAILURE() << "killed before " << steps[i].first << " (step " << i << "):\n  seen   " << seen << "\n  before " << before
                    << "\n  after  " << after;
    }
    std::printf("%-28s %12zu %12d\n", a.name, steps.size() - 2, mixed);
    mixedInAll += mixed;
  }
  EXPECT_EQ(mixedInAll, 0);
}

// Runs `argv` with standard output and error to /dev/null; its wait status.
int RunQuietly(const std::vector<std::string>& argv) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

TEST_F(CrashPoints, AWinKilledByStraceAtEachSyncRenameAndRemovalStartsOnTheStateBeforeOrAfter) {
  if (RunQuietly({"strace", "-V"}) != 0) GTEST_SKIP() << "no strace";
  std::ofstream(Path("win.txt")) << "tap PlayBtn\nwait 0.5\nplay-plan\nwait 4\ntap CollectBtn\nwait 2\n";
  auto game = [&](const std::string& dir, const std::string& script) {
    return std::vector<std::string>{std::string(TUBESORT_BINARY_DIR) + "/tubesort-headless",
                                    "--data-dir",
                                    dir,
                                    "--pref",
                                    "IsTutorialOn=0",
                                    "--pref",
                                    "EulaAccepted=1",
                                    "--catalogue",
                                    std::string(TUBESORT_SOURCE_DIR) + "/tests/scene/data/levels_small.json",
                                    Path(script)};
  };
  auto traced = [&](std::vector<std::string> extra, const std::vector<std::string>& run) {
    // LeakSanitizer cannot run under a tracer: a sanitizer build's game leaves it off here.
    std::vector<std::string> argv{"env", "ASAN_OPTIONS=detect_leaks=0", "strace", "-f", "-qq", "-e", "trace=fsync,rename,unlink"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.insert(argv.end(), run.begin(), run.end());
    return argv;
  };
  // The whole win once, traced with the files each call touches: the collect's commit (its
  // journal) starts the window of kills.
  ASSERT_EQ(RunQuietly(traced({"-y", "-o", Path("trace.log")}, game(Path("after"), "win.txt"))), 0);
  const std::string after = Observed(Path("after"));
  std::vector<std::pair<std::string, int>> points;  // syscall, its number in the run
  {
    std::map<std::string, int> seen;
    bool inWindow = false;
    std::ifstream log(Path("trace.log"));
    for (std::string line; std::getline(log, line);) {
      // "PID  call(...": the pid is padded to a width, so the call starts after the blanks.
      const size_t at = line.find_first_not_of(' ', line.find(' '));
      const size_t paren = line.find('(');
      if (at == std::string::npos || paren == std::string::npos || paren < at) continue;
      const std::string call = line.substr(at, paren - at);
      const int n = ++seen[call];
      inWindow = inWindow || line.find("action.journal") != std::string::npos;
      if (inWindow) points.emplace_back(call, n);
    }
  }
  ASSERT_GE(points.size(), 10u);
  // The state before: the disk as the kill at the window's first call leaves it (what the level
  // gained on the board is saved with the collect, so the prologue's own end would save more).
  std::string before;
  int mixed = 0, killed = 0;
  for (const auto& [call, n] : points) {
    const std::string dir = Path("kill-" + call + std::to_string(n));
    const int status = RunQuietly(
        traced({"-o", "/dev/null", "-e", "inject=" + call + ":signal=KILL:when=" + std::to_string(n)}, game(dir, "win.txt")));
    killed += WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
    platform::OpenDataFolder(dir);
    const std::string seen = Observed(dir);
    platform::CloseDataFolder();
    if (before.empty()) {
      before = seen;
      EXPECT_NE(before, after);
    } else if (seen != before && seen != after) {
      ++mixed;
      ADD_FAILURE() << "killed at " << call << " " << n << ":\n  seen   " << seen << "\n  before " << before << "\n  after  "
                    << after;
    }
  }
  std::printf("win under strace: %zu crash points (%d killed), %d mixed states\n", points.size(), killed, mixed);
  EXPECT_EQ(killed, static_cast<int>(points.size()));
}

}  // namespace
