// Fuzz target of the captions' catalogue reader (.mo files): a file is read or refused, never
// read past; every message read holds a text of its own, and the texts together fit in the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLogs();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (auto messages = platform::catalogue::ParseMo(bytes, &error)) {
    size_t total = 0;
    for (const auto& [id, text] : messages->texts) {
      FUZZ_CHECK(!text.empty());
      total += id.size() + text.size();
    }
    FUZZ_CHECK(total <= size);
  } else {
    FUZZ_CHECK(!error.empty());
  }
  return 0;
}
