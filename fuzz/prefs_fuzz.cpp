// Fuzz target of the preference file reader: what is read is written, and the written text
// reads back to the same values.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "platform/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLogs();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto values = platform::prefs::ParseFileText(text)) {
    const std::string written = platform::prefs::FileText(*values);
    bool dropped = false;
    const auto again = platform::prefs::ParseFileText(written, nullptr, &dropped);
    FUZZ_CHECK(again);
    FUZZ_CHECK(!dropped);
    FUZZ_CHECK(platform::prefs::FileText(*again) == written);
  }
  return 0;
}
