// Fuzz target of the stars file reader: every value read is a ratio, what is read is written,
// and the written text reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/levels_data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLogs();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto stars = levels_json::ReadStarsLevels(text)) {
    for (const StarsData& s : stars->stars) FUZZ_CHECK(s.starsValue >= 0.0f && s.starsValue <= 1.0f);
    const std::string written = levels_json::WriteStarsLevels(*stars);
    const auto again = levels_json::ReadStarsLevels(written);
    FUZZ_CHECK(again);
    FUZZ_CHECK(levels_json::WriteStarsLevels(*again) == written);
  }
  return 0;
}
