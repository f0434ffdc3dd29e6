// Random damage to valid streams: the reader refuses or accepts, never misbehaves (the sanitizer
// build checks memory), and what it accepts is a graph the writer takes as it is.
#include <gtest/gtest.h>

#include <random>

#include "economy/player_info_file.h"
#include "nrbf_test_util.h"

namespace {

using namespace nrbf_test;

std::string Damage(std::string s, std::mt19937& rng) {
  auto pick = [&](size_t n) { return n == 0 ? size_t{0} : std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  const int edits = 1 + static_cast<int>(pick(4));
  for (int e = 0; e < edits && !s.empty(); ++e) {
    const size_t at = pick(s.size());
    switch (pick(5)) {
      case 0: s[at] = static_cast<char>(pick(256)); break;
      case 1: s.erase(at, 1 + pick(8)); break;
      case 2: s.insert(at, 1 + pick(4), static_cast<char>(pick(256))); break;
      case 3: s.insert(at, s.substr(pick(s.size()), 1 + pick(16))); break;
      default:
        // A length or count made large.
        if (at + 4 <= s.size()) s.replace(at, 4, Le32(static_cast<int32_t>(rng())));
        break;
    }
  }
  return s;
}

TEST(NrbfMutation, ReaderSurvivesRandomDamage) {
  GoldenSchema gs;
  const std::string golden = GoldenBytes("list_capacity.bin");
  const std::string profile = *player_info_file::Encode(InitialPlayerInfo());
  std::mt19937 rng(20240501);
  int accepted = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string bad = Damage(i % 2 == 0 ? golden : profile, rng);
    if (i % 2 == 0) {
      std::optional<Graph> g = Read(gs.schema, gs.holder, bad);
      if (g) {
        ++accepted;
        EXPECT_TRUE(Write(gs.schema, *g)) << i;
      }
    } else if (std::optional<PlayerInfo> p = player_info_file::Decode(bad)) {
      ++accepted;
      EXPECT_TRUE(player_info_file::Encode(*p)) << i;
    }
  }
  // Most damage is refused; a flipped text byte or count can still be a valid stream.
  EXPECT_LT(accepted, 1500);
}

}  // namespace
