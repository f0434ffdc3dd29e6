// Our profile file against the runtime's own binary formatter (Mono): tests/economy/mono/
// ProfileCheck.cs holds the same record classes under our library name, reads our file and
// prints every field, writes it back, and writes a profile of its own for us to read; the same
// for the membership snapshot "/VIPUnsub.txt".
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "economy/player_info_file.h"
#include "platform/data_folder.h"
#include "purchases/vip_unsub.h"
#include "test_support.h"

namespace {

// The shell's command -v exits with 0 when the tool is on the PATH; its output is discarded
// because the exit status is the whole answer.
bool HaveTool(const char* name) {
  const std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// std::system returns a wait status, not an exit code. A command ended by a signal gives -1, so
// comparing with 0 accepts a normal, successful exit alone.
int Shell(const std::string& cmd) {
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Keeps spaces and shell characters in a path literal; the text itself must not contain a single
// quote.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

class MonoCrossCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!HaveTool("mcs") || !HaveTool("mono")) {
      missing_ = true;
      return;
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "tubesort-mono-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the mutable string. dir_ is assigned
    // only after success, which leaves it empty for the teardown when no folder was made.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    // The assembly is named after the output file: Assembly-CSharp, our library name.
    exe_ = dir_ + "/Assembly-CSharp.exe";
    const std::string source = std::string(TUBESORT_SOURCE_DIR) + "/tests/economy/mono/ProfileCheck.cs";
    // The compiler's output goes to a log because only the exit status is kept here; SetUp shows
    // that log if the build failed.
    compiled_ = Shell("mcs -nologo -out:" + Quote(exe_) + " " + Quote(source) + " >" + Quote(dir_ + "/mcs.log") + " 2>&1") == 0;
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    // The check avoids removing anything when setup stopped before making a folder, and the error
    // code overload reports trouble without throwing.
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  void SetUp() override {
    if (missing_) {
      if (std::getenv("CI") != nullptr)
        FAIL() << "mcs and mono are required in CI (scripts/setup installs mono-mcs and mono-runtime)";
      GTEST_SKIP() << "mcs or mono not installed (Debian packages mono-mcs, mono-runtime): Mono cross-check skipped";
    }
    ASSERT_TRUE(compiled_) << platform::ReadWholeFile(dir_ + "/mcs.log").value_or("");
  }

  // Each run overwrites mono.log, so a failed assertion has to print the log before the next run.
  static bool Mono(const std::string& args) {
    return Shell("mono " + Quote(exe_) + " " + args + " 2>" + Quote(dir_ + "/mono.log")) == 0;
  }
  static std::string In(const std::string& name) { return dir_ + "/" + name; }
  static std::string Slurp(const std::string& name) { return platform::ReadWholeFile(In(name)).value_or(""); }

  static inline bool missing_ = false;
  static inline bool compiled_ = false;
  static inline std::string dir_;
  static inline std::string exe_;
};

// A profile with values that are easy to lose in the format: a negative booster count, an
// unlimited booster, non-ASCII text, a repeated string, an active skin shared with its list and an
// active background that is not.
PlayerInfo OurProfile() {
  PlayerInfo p = InitialPlayerInfo();
  p.GetGems()->SetCount(98765);
  p.GetSpins()->SetCount(4);
  p.economy.GetBooster(BoostersType::addTube)->isUnlimited = true;
  p.economy.GetBooster(BoostersType::undo)->SetCount(-1);
  p.economy.commodities.skins[12]->isLocked = false;
  p.economy.commodities.skins[12]->name = "Hexa \u00e9t\u00e9 \u2726";
  p.economy.commodities.skins[13]->name = "Twin";
  p.economy.commodities.skins[14]->name = "Twin";  // one string record, referenced twice
  p.SetActiveItemSkin(ShapeType::HALLOW_HEXA_LINES);
  // Same type as a list entry but a separate record, so the dump must report entry -1 and not a
  // position.
  p.activeBackGround = std::make_shared<Backgorund>(Backgorund{"BG2", false, BackgroundType::BG2});
  return p;
}

TEST_F(MonoCrossCheck, MonoReadsOurProfileWithEveryFieldAndTheSharedSkin) {
  const PlayerInfo p = OurProfile();
  // Dereferenced without a check because this fixed profile has no null list entry, which the
  // encoder refuses.
  const std::string ours = *player_info_file::Encode(p);
  ASSERT_TRUE(platform::WriteFileAtomic(In("ours.txt"), ours));
  ASSERT_TRUE(Mono("dump " + Quote(In("ours.txt")) + " " + Quote(In("ours.dump")))) << Slurp("mono.log");
  const std::string dump = Slurp("ours.dump");
  // Both programs print the same line format, so one comparison covers each printed field as well
  // as the order of the lists.
  EXPECT_EQ(dump, ProfileText(p));
  // ReferenceEquals: the active skin is the list entry, the active background is not.
  EXPECT_NE(dump.find("active skin|Hexa \u00e9t\u00e9 \u2726|0|HALLOW_HEXA_LINES|entry 12\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("active background|BG2|0|BG2|entry -1\n"), std::string::npos) << dump;
}

TEST_F(MonoCrossCheck, MonoWritesOurBytesBackUnchanged) {
  const std::string ours = *player_info_file::Encode(OurProfile());
  ASSERT_TRUE(platform::WriteFileAtomic(In("ours.txt"), ours));
  ASSERT_TRUE(Mono("roundtrip " + Quote(In("ours.txt")) + " " + Quote(In("again.txt")))) << Slurp("mono.log");
  // Equal bytes prove more than equal values: record order, string references and shared objects
  // must also match what the runtime's formatter writes.
  EXPECT_EQ(Slurp("again.txt"), ours);
}

TEST_F(MonoCrossCheck, WeReadMonosProfileWithTheSameValuesAndBytes) {
  ASSERT_TRUE(Mono("write " + Quote(In("mono.txt")) + " " + Quote(In("mono.dump")))) << Slurp("mono.log");
  const std::string bytes = Slurp("mono.txt");
  std::string error;
  std::optional<PlayerInfo> p = player_info_file::Decode(bytes, &error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(ProfileText(*p), Slurp("mono.dump"));
  // Lists filled by Add, written again by us, give Mono's bytes.
  EXPECT_EQ(*player_info_file::Encode(*p), bytes);
  // The checker's profile has entry 10 active. The pointer check and the write through the list
  // both show that decoding restored one shared record, not two equal ones.
  EXPECT_EQ(p->GetActiveItemSkin(), p->economy.commodities.skins[10]);
  p->economy.commodities.skins[10]->isLocked = true;
  EXPECT_TRUE(p->GetActiveItemSkin()->isLocked);
}

// Must match the checker's dump line for line: skins first, then backgrounds, with the lock state
// as 1 or 0. There is no active line, since a snapshot holds just the two lists.
std::string VipText(const VIPUnsub& v) {
  std::string s;
  for (const ItemSkin& k : v.skinBeforeSubscribe) {
    s += "skin|" + k.name + "|" + (k.isLocked ? "1" : "0") + "|" + std::string(ShapeTypeName(k.type)) + "\n";
  }
  for (const Backgorund& g : v.backgroundBeforeSubscribe) {
    s += "background|" + g.name + "|" + (g.isLocked ? "1" : "0") + "|" + std::string(BackgroundTypeName(g.type)) + "\n";
  }
  return s;
}

// The snapshot a membership takes of a profile with a few skins and backgrounds won.
VIPUnsub OurSnapshot() {
  const PlayerInfo p = OurProfile();
  VIPUnsub v;
  // The snapshot stores records by value, so dereferencing copies each one and later changes to
  // the profile do not reach it.
  for (const auto& s : p.economy.commodities.skins) v.skinBeforeSubscribe.push_back(*s);
  for (const auto& b : p.economy.commodities.backgrounds) v.backgroundBeforeSubscribe.push_back(*b);
  return v;
}

TEST_F(MonoCrossCheck, MonoReadsOurMembershipSnapshotAndWritesItBackUnchanged) {
  const VIPUnsub v = OurSnapshot();
  const std::string ours = *VIPUnsub::Encode(v);
  ASSERT_TRUE(platform::WriteFileAtomic(In("VIPUnsub.txt"), ours));
  ASSERT_TRUE(Mono("vipdump " + Quote(In("VIPUnsub.txt")) + " " + Quote(In("vip.dump")))) << Slurp("mono.log");
  // Values are compared before the round trip, so a wrong field is told apart from a difference in
  // layout.
  EXPECT_EQ(Slurp("vip.dump"), VipText(v));
  ASSERT_TRUE(Mono("viproundtrip " + Quote(In("VIPUnsub.txt")) + " " + Quote(In("vip-again.txt")))) << Slurp("mono.log");
  EXPECT_EQ(Slurp("vip-again.txt"), ours);
}

TEST_F(MonoCrossCheck, WeReadMonosMembershipSnapshotWithTheSameValuesAndBytes) {
  ASSERT_TRUE(Mono("vipwrite " + Quote(In("mono-vip.txt")) + " " + Quote(In("mono-vip.dump")))) << Slurp("mono.log");
  const std::string bytes = Slurp("mono-vip.txt");
  std::string error;
  const std::optional<VIPUnsub> v = VIPUnsub::Decode(bytes, &error);
  ASSERT_TRUE(v) << error;
  EXPECT_EQ(VipText(*v), Slurp("mono-vip.dump"));
  // Covers the opposite direction: a snapshot first written by the runtime must survive our decode
  // and encode byte for byte.
  EXPECT_EQ(*VIPUnsub::Encode(*v), bytes);
}

}  // namespace
