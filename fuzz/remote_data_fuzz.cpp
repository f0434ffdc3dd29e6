// Fuzz target of the remote tuning record reader ("sort_data"): what is read is written, and
// the written text reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "services/remote_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLogs();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto record = remote_data_json::Read(text)) {
    const std::string written = remote_data_json::Write(*record);
    const auto again = remote_data_json::Read(written);
    FUZZ_CHECK(again);
    FUZZ_CHECK(remote_data_json::Write(*again) == written);
  }
  return 0;
}
