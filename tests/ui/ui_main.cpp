// The front-end tests need an X display: unless they already run under the virtual one, they
// start themselves again under `xvfb-run` (listing the tests needs no display).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

bool OnPath(const char* tool) {
  const std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

bool ListingOnly(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const char* inside = std::getenv("TUBESORT_UI_XVFB");
  if (!ListingOnly(argc, argv) && (inside == nullptr || std::strcmp(inside, "1") != 0)) {
    if (!OnPath("xvfb-run")) {
      std::fprintf(stderr,
                   "ui tests: xvfb-run not found. These tests open a real window on a virtual X display;\n"
                   "install it with: apt-get install xvfb xauth (scripts/setup does).\n");
      return 1;
    }
    setenv("TUBESORT_UI_XVFB", "1", 1);
    std::vector<char*> args;
    // Tests run in parallel: each starts its search for a free display at its own number.
    std::string xvfb = "xvfb-run", auto_ = "-a", number = "-n", first = std::to_string(100 + getpid() % 20000);
    // A screen that holds the tallest portrait window and a 2560 x 1080 landscape one.
    std::string server = "-s", screen = "-screen 0 2600x2048x24";
    args.push_back(xvfb.data());
    args.push_back(auto_.data());
    args.push_back(number.data());
    args.push_back(first.data());
    args.push_back(server.data());
    args.push_back(screen.data());
    // This program by its full path (argv[0] may be relative to another folder).
    std::string self(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
    self.resize(n > 0 ? static_cast<size_t>(n) : 0);
    args.push_back(self.empty() ? argv[0] : self.data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::perror("ui tests: cannot start xvfb-run");
    return 1;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
