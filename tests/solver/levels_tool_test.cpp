// tubesort-levels end to end: output formats, exit codes and the errors for bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "board/levels_data.h"
#include "platform/data_folder.h"
#include "platform/json.h"

namespace {

namespace fs = std::filesystem;

// The code stays -1 when the tool could not be launched or did not exit normally, so such a run
// cannot pass for one of the exit codes 0, 1 or 2.
struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

class LevelsTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name depends on the process id alone. That suffices because tests in one process run in
    // turn and each one removes the folder when it ends.
    dir_ = fs::temp_directory_path() / ("tubesort_levels_tool_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string File(const std::string& name) const { return (dir_ / name).string(); }

  // The arguments pass through a shell, so anything with special characters or spaces must be
  // quoted by the caller. Standard output comes back through the pipe and error output through a
  // file, which keeps the two apart.
  Outcome Run(const std::string& args) const {
    const std::string errFile = File("stderr.txt");
    const std::string cmd = std::string(TUBESORT_BINARY_DIR) + "/tubesort-levels " + args + " 2>" + errFile;
    Outcome o;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (p == nullptr) return o;
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) o.out.append(buf, n);
    // pclose waits for the tool to end, so the error file is complete when it is read below. It
    // returns a wait status, which has to be unpacked to get the exit code.
    const int status = ::pclose(p);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.err = platform::ReadWholeFile(errFile).value_or("");
    return o;
  }

  fs::path dir_;
};

// Capacity 2: 0 RED GREEN, 1 empty, 2 GREEN, 3 RED (top first in the text).
const char* const kExample = "'cd,,c,d' --capacity 2";

TEST_F(LevelsTool, SolvePrintsThePlan) {
  // Tube 0 holds c over d: c goes onto the c in tube 2, then the uncovered d onto the d in tube 3,
  // and both colours are complete after two moves.
  Outcome o = Run(std::string("solve ") + kExample);
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.out, "0>2\n0>3\n");

  o = Run(std::string("solve --json ") + kExample);
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out, "{\"solved\":true,\"moves\":[[0,2],[0,3]],\"expansions\":1}\n");

  // Both tubes are full and there is no spare, so no move exists and the search ends without
  // expanding a position. No plan is exit code 1, while bad input gives 2.
  o = Run("solve --json --capacity 2 ab,ba");
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.out, "{\"solved\":false,\"moves\":[],\"expansions\":0}\n");
  o = Run("solve --capacity 2 ab,ba");
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.err.find("no plan"), std::string::npos);
}

TEST_F(LevelsTool, OptimalPrintsTheLeastMoves) {
  Outcome o = Run("optimal --json --capacity 2 ab,ba,");
  EXPECT_EQ(o.code, 0) << o.err;
  const auto j = platform::ParseJson(o.out);
  ASSERT_TRUE(j) << o.out;
  EXPECT_EQ((*j)["solvable"], true);
  // Three moves: a from the first tube into the empty one, b from the second onto the b left in
  // the first, and the remaining a onto the other a.
  EXPECT_EQ((*j)["moves"], 3);
  EXPECT_EQ((*j)["solution"].size(), 3u);

  // "unsolvable" is a valid answer for this command, so it exits with 0, where solve exits with 1
  // when it finds no plan. The tubes have four letters because the default capacity is used.
  o = Run("optimal abca,bcbb,acca,");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out, "unsolvable\n");
  o = Run("optimal --json abca,bcbb,acca,");
  EXPECT_EQ(o.out, "{\"solvable\":false,\"moves\":-1,\"solution\":[]}\n");
}

// A search past its limits gives up with one line naming the limit to raise and exit status 3
// (not 1, the negative answer, nor an abort).
TEST_F(LevelsTool, OptimalGivesUpAtItsLimitsWithItsOwnStatus) {
  const std::string big =
      "famlmb,hglmmf,hicjeb,inicna,afcdee,chkeid,njhlkl,bdnncf,fihlig,bdkheg,gkajad,jdmacg,gflejb,"
      "nbjkkm,, --capacity 6";
  Outcome o = Run("optimal --max-memory 1 " + big);
  EXPECT_EQ(o.code, 3) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find("memory bound of 1024 KiB"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("raise --max-memory"), std::string::npos) << o.err;
  o = Run("optimal --max-positions 100 " + big);
  EXPECT_EQ(o.code, 3) << o.err;
  EXPECT_NE(o.err.find("raise --max-positions"), std::string::npos) << o.err;
  o = Run("optimal --max-memory 64 " + big);
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.out.rfind("moves 75\n", 0), 0u) << o.out;
  o = Run("optimal --help");
  EXPECT_NE(o.out.find("--max-memory"), std::string::npos);
  EXPECT_NE(o.out.find("status 3"), std::string::npos);
}

TEST_F(LevelsTool, GenerateIsReproducibleAndCheckAgrees) {
  const std::string a = File("a.json");
  const std::string b = File("b.json");
  ASSERT_EQ(Run("generate --ramp --count 40 --seed 9 --quiet --out " + a).code, 0);
  // The second run also writes a report, so equal files show that reporting does not disturb the
  // random sequence.
  ASSERT_EQ(Run("generate --ramp --count 40 --seed 9 --quiet --out " + b + " --report " + File("r.tsv")).code, 0);
  EXPECT_EQ(platform::ReadWholeFile(a), platform::ReadWholeFile(b));
  const auto data = levels_json::ReadLevelsData(platform::ReadWholeFile(a).value_or(""));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->levels.size(), 40u);
  const std::string report = platform::ReadWholeFile(File("r.tsv")).value_or("");
  // rfind with position 0 can match only at the start, which makes this a "begins with" check.
  EXPECT_EQ(report.rfind("level\ttubes\tcolours\tdeals\tplan_moves\texpansions\n", 0), 0u);

  Outcome o = Run("check " + a);
  EXPECT_EQ(o.code, 0) << o.out;
  EXPECT_EQ(o.out.rfind("check: 40 levels, every one solved", 0), 0u) << o.out;

  // --level counts from 1, so 40 is the last level of this catalogue.
  o = Run("solve --catalogue " + a + " --level 40");
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_FALSE(o.out.empty());
}

TEST_F(LevelsTool, CurveIsReproducibleAndRateAgrees) {
  const std::string a = File("curve-a.json");
  const std::string b = File("curve-b.json");
  ASSERT_EQ(Run("generate --count 12 --seed 9 --candidates 2 --quiet --out " + a + " --report " + File("curve.txt")).code, 0);
  ASSERT_EQ(Run("generate --count 12 --seed 9 --candidates 2 --quiet --out " + b).code, 0);
  EXPECT_EQ(platform::ReadWholeFile(a), platform::ReadWholeFile(b));

  Outcome o = Run("rate " + a);
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.out, platform::ReadWholeFile(File("curve.txt")).value_or("")) << "generate rates as rate does";
  EXPECT_EQ(o.out.rfind("level tubes colours optimal positions first dead optimal1 plans  plan  rating\n", 0), 0u);
  EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 13);
  // Rated on one thread or several, byte for byte the same.
  for (const char* jobs : {"1", "5"}) EXPECT_EQ(Run(std::string("rate --jobs ") + jobs + " " + a).out, o.out) << jobs;

  o = Run("rate --json " + a);
  ASSERT_EQ(o.code, 0) << o.err;
  const platform::Json list = platform::ParseJson(o.out).value_or(platform::Json());
  ASSERT_TRUE(list.is_array());
  ASSERT_EQ(list.size(), 12u);
  EXPECT_EQ(list[0]["tubes"], 3);
  EXPECT_EQ(list[0]["colours"], 2);
  EXPECT_EQ(list[0]["gamePlans"], true);
  EXPECT_GT(list[11]["optimalMoves"].get<int>(), list[0]["optimalMoves"].get<int>());

  // A level the game's solver cannot plan is reported and rate says no.
  ASSERT_TRUE(platform::WriteFileAtomic(
      File("stuck.json"),
      R"({"levels":[{"levelNumber":1,"starsEarned":0,"containerCount":3,"itemCount":3,"items":[0,1,2,0,1,2,0,1,2,0,1,2]}]})"));
  o = Run("rate " + File("stuck.json"));
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.out.find(" none "), std::string::npos) << o.out;
}

TEST_F(LevelsTool, CheckNamesTheLevelsItCannotSolve) {
  // Level 2 deals RED BLUE / BLUE RED into two tubes of four with one spare: solved; level 3
  // has no spare at all; level 4 is short of balls.
  const std::string path = File("c.json");
  ASSERT_TRUE(platform::WriteFileAtomic(
      path, R"({"levels":[{"levelNumber":1,"containerCount":3,"itemCount":2,"items":[0,0,1,1,1,1,0,0]},)"
            R"({"levelNumber":2,"containerCount":4,"itemCount":2,"items":[3,7,3,7,7,3,7,3]},)"
            R"({"levelNumber":3,"containerCount":3,"itemCount":3,"items":[0,1,2,0,1,2,0,1,2,0,1,2]},)"
            R"({"levelNumber":4,"containerCount":3,"itemCount":2,"items":[0,0,1]}]})"));
  const Outcome o = Run("check " + path);
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.out.find("level 3 (number 3): no plan"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("level 4 (number 4): invalid"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("level 1 "), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("check: 2 of 4 levels not solved"), std::string::npos) << o.out;
}

TEST_F(LevelsTool, BadArgumentsAndFilesExitWithTwo) {
  ASSERT_TRUE(platform::WriteFileAtomic(File("bad.json"), "{\"levels\": [1"));
  ASSERT_TRUE(platform::WriteFileAtomic(File("one.json"),
                                        R"({"levels":[{"levelNumber":1,"containerCount":3,"itemCount":1,"items":[0,0,0,0]}]})"));
  struct Case {
    std::string args;
    const char* fragment;
  };
  const std::vector<Case> cases = {
      {"", "Usage: tubesort-levels"},
      {"frobnicate", "unknown command"},
      {"solve --bogus ab,", "not expected: --bogus"},
      {"solve", "no board"},
      {"solve ab,c1,", "not a colour letter"},
      {"solve --capacity two ab,", "--capacity: must be"},
      {"solve --capacity 1 ab,", "holds 2 balls"},
      {"solve --catalogue " + File("missing.json") + " --level 1", "cannot read"},
      {"solve --catalogue " + File("bad.json") + " --level 1", "not a level catalogue"},
      {"solve --catalogue " + File("one.json") + " --level 2", "has 1 levels"},
      {"solve --catalogue " + File("one.json"), "needs --level"},
      {"check", "FILE is required"},
      {"check " + File("bad.json"), "not a level catalogue"},
      {"generate --count 0", "--count: must be"},
      {"generate --colours 1", "--colours: must be"},
      {"generate --tubes 6 --colours 6", "empty tube"},
      {"generate --seed -4", "--seed"},
      {"generate --out", "--out: 1 required FILE missing"},
      {"optimal --max-positions 0 ab,", "--max-positions"},
      {"optimal --max-memory 0 ab,", "--max-memory"},
  };
  for (const Case& c : cases) {
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.code, 2) << c.args;
    EXPECT_NE(o.err.find(c.fragment), std::string::npos) << c.args << ": " << o.err;
  }
  EXPECT_EQ(Run("help").code, 0);
}

}  // namespace
