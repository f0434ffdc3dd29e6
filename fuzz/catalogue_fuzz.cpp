// Fuzz target of the level catalogue reader: what is read is written, and the written text
// reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/levels_data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLogs();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto levels = levels_json::ReadLevelsData(text)) {
    const std::string written = levels_json::WriteLevelsData(*levels);
    const auto again = levels_json::ReadLevelsData(written);
    FUZZ_CHECK(again);
    FUZZ_CHECK(levels_json::WriteLevelsData(*again) == written);
  }
  return 0;
}
