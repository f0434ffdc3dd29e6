#pragma once
// Running another program and collecting what it prints: for the tools, the benchmarks and the
// tests that start the game's programs. The program gets its arguments as given (no shell, so
// nothing in them is interpreted).
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct ProcessResult {
  int exitCode = -1;  // the exit status; 128 + signal when a signal ended it; -1 when it did not start
  std::string out;    // standard output
  std::string err;    // standard error
};

struct ProcessOptions {
  std::vector<std::pair<std::string, std::string>> env;  // set in the child's environment
  std::string input;                                     // written to its standard input
  bool mergeErr = false;                                 // standard error into `out`
};

// Runs `args[0]` (looked up on PATH when it holds no '/') with `args` and waits for it.
ProcessResult RunProcess(const std::vector<std::string>& args, const ProcessOptions& options = {});

// Whether a program of that name is on PATH.
bool OnPath(const std::string& program);

}  // namespace platform
