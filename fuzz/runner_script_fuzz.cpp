// Fuzz target of the headless runner's script parser: every line parses or is refused with a
// message, and a parsed wait, clock step or frame count stays within its bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/runner.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLogs();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    std::string error;
    if (auto c = content::ParseRunnerCommand(line, &error)) {
      const double most = c->kind == content::RunnerCommand::Kind::AdvanceClock ? content::kMaxScriptAdvanceSeconds
                                                                                : content::kMaxScriptWaitSeconds;
      FUZZ_CHECK(c->seconds >= 0 && c->seconds <= most);
      if (c->kind == content::RunnerCommand::Kind::Frames) FUZZ_CHECK(c->number >= 0 && c->number <= content::kMaxScriptFrames);
    } else {
      FUZZ_CHECK(!error.empty());
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return 0;
}
