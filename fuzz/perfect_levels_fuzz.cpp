// Fuzz target of the perfect-wins file reader ("/PerfectLevels.json", read strictly): what is
// read is catalogue positions within the limit, ascending, each once; it is written, and the
// written text reads back to the same positions and the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/levels_data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLogs();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto perfect = levels_json::ReadPerfectLevels(text)) {
    for (size_t i = 0; i < perfect->levels.size(); ++i) {
      FUZZ_CHECK(perfect->levels[i] >= 0 && perfect->levels[i] <= levels_json::kMaxLevelNumber);
      FUZZ_CHECK(i == 0 || perfect->levels[i - 1] < perfect->levels[i]);
    }
    const std::string written = levels_json::WritePerfectLevels(*perfect);
    const auto again = levels_json::ReadPerfectLevels(written);
    FUZZ_CHECK(again);
    FUZZ_CHECK(again->levels == perfect->levels);
    FUZZ_CHECK(levels_json::WritePerfectLevels(*again) == written);
  }
  return 0;
}
