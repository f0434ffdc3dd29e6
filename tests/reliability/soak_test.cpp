// Monkey soak: random taps on tubes and on every shown button, through the runner's commands,
// with the board's invariants checked from the dump after each tap. TUBESORT_SOAK_TAPS sets the
// taps of each shard (default 25000) and TUBESORT_SOAK_SHARDS the shards (default 4, so long runs
// can spread over more cores); a violation reports its seed and taps.
// Balls are counted after every tap, moves included: the dump shows the board state, which a
// move changes at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "content/runner.h"
#include "folder_fixture.h"
#include "platform/json.h"

namespace {

constexpr int kTapsPerSeed = 400;
int Shards() {
  const char* v = std::getenv("TUBESORT_SOAK_SHARDS");
  return v != nullptr ? std::clamp(std::atoi(v), 1, 64) : 4;
}

int TapsPerShard() {
  const char* v = std::getenv("TUBESORT_SOAK_TAPS");
  return v != nullptr ? std::max(1, std::atoi(v)) : 25000;
}

struct Soak {
  int taps = 0;
  int seeds = 0;
  int violations = 0;
  std::string first;  // the first violation: seed, taps and state
};

// What must hold after every tap; empty when it does.
std::string Broken(const platform::Json& d, std::map<int, std::map<std::string, int>>& colours) {
  std::ostringstream why;
  const auto& tubes = d["tubes"];
  const auto& capacities = d["capacities"];
  std::map<std::string, int> count;
  for (size_t t = 0; t < tubes.size(); ++t) {
    for (const auto& b : tubes[t]) ++count[b.get<std::string>()];
    if (static_cast<int>(tubes[t].size()) > capacities[t].get<int>()) why << "tube " << t << " above its capacity; ";
  }
  if (!tubes.empty()) {
    auto [it, first] = colours.emplace(d["level"].get<int>(), count);
    if (!first && it->second != count) why << "balls of a colour not conserved on level " << d["level"] << "; ";
  }
  if (d["lifted"].get<int>() > 1) why << d["lifted"] << " lifted balls; ";
  for (const char* c : {"gems", "keys", "spins"}) {
    if (d.contains(c) && d[c].get<int>() < 0) why << "negative " << c << "; ";
  }
  if (d.contains("boosters")) {
    for (const auto& [name, n] : d["boosters"].items()) {
      if (n.get<int>() < 0) why << "negative stock of " << name << "; ";
    }
  }
  return why.str();
}

void RunSeed(const std::string& dir, uint64_t seed, int taps, Soak& soak) {
  std::filesystem::remove_all(dir);
  content::RunnerOptions o;
  o.dataDir = dir;
  o.catalogueFile = std::string(TUBESORT_SOURCE_DIR) + "/tests/scene/data/levels_small.json";
  o.prefs = {{"IsTutorialOn", "0"}, {"EulaAccepted", "1"}};
  o.seed = seed;
  content::Runner runner(o);
  ASSERT_TRUE(runner.Start()) << "seed " << seed;
  std::mt19937_64 rng(seed);
  std::map<int, std::map<std::string, int>> colours;
  std::vector<std::string> played;
  std::ostringstream out;
  ++soak.seeds;
  for (int i = 0; i < taps; ++i) {
    const platform::Json d = runner.Dump();
    const auto& buttons = d["buttons"];
    const size_t tubes = d["tubes"].size();
    std::string line;
    const auto roll = rng() % 100;
    if (roll < 8) {
      line = "wait 0.4";
    } else if ((roll < 60 && tubes > 0) || buttons.empty()) {
      line = "tap tube " + std::to_string(tubes > 0 ? rng() % (tubes + 1) : 0);  // now and then one past the end
    } else {
      line = "tap " + buttons[rng() % buttons.size()].get<std::string>();
    }
    played.push_back(line);
    if (line.rfind("tap", 0) == 0) ++soak.taps;
    // A tap is two frames: one that takes seconds of wall time is stuck in a loop.
    const auto started = std::chrono::steady_clock::now();
    runner.Execute(line, out);
    out.str("");
    if (std::chrono::steady_clock::now() - started > std::chrono::seconds(20)) {
      if (++soak.violations == 1) soak.first = "seed " + std::to_string(seed) + ": hung on " + line;
      return;
    }
    const platform::Json after = runner.Dump();
    if (const std::string why = Broken(after, colours); !why.empty()) {
      if (++soak.violations == 1) {
        std::ostringstream s;
        s << "seed " << seed << " after " << played.size() << " taps: " << why << "\nlast taps:";
        for (size_t k = played.size() > 12 ? played.size() - 12 : 0; k < played.size(); ++k) s << "\n  " << played[k];
        s << "\nstate: " << platform::DumpJson(after);
        soak.first = s.str();
      }
      return;  // one report per seed
    }
  }
}

class MonkeySoak : public FolderTest, public ::testing::WithParamInterface<int> {
 protected:
  std::string Scratch() const { return dir_ + "/run"; }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(Scratch(), ec);
    FolderTest::TearDown();
  }
};

TEST_P(MonkeySoak, TapsKeepTheBoardWhole) {
  Soak soak;
  const int total = TapsPerShard();
  for (uint64_t seed = 1000000 * static_cast<uint64_t>(GetParam()) + 1; soak.taps < total; ++seed) {
    RunSeed(Scratch(), seed, std::min(kTapsPerSeed, total - soak.taps), soak);
    if (HasFatalFailure()) return;
  }
  RecordProperty("taps", soak.taps);
  std::printf("soak shard %d: %d taps over %d seeds, %d violations\n", GetParam(), soak.taps, soak.seeds, soak.violations);
  EXPECT_EQ(soak.violations, 0) << soak.first;
}

INSTANTIATE_TEST_SUITE_P(Shards, MonkeySoak, ::testing::Range(0, Shards()));

}  // namespace
