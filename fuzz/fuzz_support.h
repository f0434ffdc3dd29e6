#pragma once
// Shared by the fuzz targets: quiet logs, and a failed property as a crash the fuzzer keeps.
#include <cstdio>

#include "platform/log.h"

inline void QuietLogs() {
  static const bool once = [] {
    platform::SetLogSink([](const platform::LogLine&) {});
    return true;
  }();
  (void)once;
}

#define FUZZ_CHECK(cond)                                                                \
  do {                                                                                  \
    if (!(cond)) {                                                                      \
      std::fprintf(stderr, "property failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      __builtin_trap();                                                                 \
    }                                                                                   \
  } while (0)
