// Two games on one data folder: the first holds it; the second says so and plays without saving,
// so neither loses the other's progress.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "economy/player_info.h"
#include "economy/player_info_file.h"
#include "folder_fixture.h"
#include "platform/prefs.h"

namespace {

using TwoGames = FolderTest;

const std::string kBinary = std::string(TUBESORT_BINARY_DIR) + "/tubesort-headless";
const std::string kCatalogue = std::string(TUBESORT_SOURCE_DIR) + "/tests/scene/data/levels_small.json";

// Starts the headless game on `dir` with its script on a pipe (returned in `scriptFd`) and its
// standard error in the file `errPath`.
pid_t StartGame(const std::string& dir, const std::string& errPath, int& scriptFd) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[0], 0);
    ::close(fds[0]);
    ::close(fds[1]);
    const int null = ::open("/dev/null", O_WRONLY);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(null, 1);
    ::dup2(err, 2);
    ::execl(kBinary.c_str(), kBinary.c_str(), "--data-dir", dir.c_str(), "--pref", "IsTutorialOn=0", "--pref", "EulaAccepted=1",
            "--catalogue", kCatalogue.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[0]);
  scriptFd = fds[1];
  return pid;
}

void Send(int fd, const std::string& lines) {
  ASSERT_EQ(::write(fd, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
}

int Finish(pid_t pid, int fd) {
  ::close(fd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

int GemsOnDisk(const std::string& dir) {
  auto bytes = platform::ReadWholeFile(dir + "/PlayerInfo.txt");
  auto p = bytes ? player_info_file::Decode(*bytes) : std::nullopt;
  return p ? p->GetGems()->Count() : -1;
}

TEST_F(TwoGames, TheSecondGameOnAFolderSaysSoAndSavesNothing) {
  const std::string win = "tap PlayBtn\nwait 0.5\nplay-plan\nwait 4\ntap CollectBtn\nwait 2\n";
  int firstIn = -1, secondIn = -1;
  const pid_t first = StartGame(dir_, Path("first.err"), firstIn);
  Send(firstIn, "wait 0.1\n");
  // The first holds the folder once its profile is there.
  for (int i = 0; i < 500 && GemsOnDisk(dir_) < 0; ++i) ::usleep(10000);
  ASSERT_GT(GemsOnDisk(dir_), 0);
  const int gems = GemsOnDisk(dir_);

  const pid_t second = StartGame(dir_, Path("second.err"), secondIn);
  Send(secondIn, win);
  const int secondStatus = Finish(second, secondIn);
  EXPECT_TRUE(WIFEXITED(secondStatus) && WEXITSTATUS(secondStatus) == 0) << secondStatus;
  const std::string said = Read("second.err");
  EXPECT_NE(said.find("Another game is using the data folder"), std::string::npos) << said;
  EXPECT_EQ(GemsOnDisk(dir_), gems) << "the second game's win was saved over the first's folder";

  // The first goes on and saves as ever: its own win lands.
  Send(firstIn, win);
  const int firstStatus = Finish(first, firstIn);
  EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0) << firstStatus;
  EXPECT_GT(GemsOnDisk(dir_), gems);
  EXPECT_EQ(Read("first.err").find("not saved"), std::string::npos) << Read("first.err");
  for (const auto& e : std::filesystem::directory_iterator(dir_)) EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

}  // namespace
