// Fuzz target of the store catalogue asset's reader (the simulated store's products, from the
// shipped asset or the file its settings name): a bad entry is skipped, never a crash, and every
// product read has an id of the allowed characters and a known type.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "platform/purchases.h"
#include "platform/sim/sim_purchases.h"

namespace {

bool IdChars(std::string_view id) {
  for (char c : id) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return !id.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLogs();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const platform::ProductDefinition& p : platform::ParseStoreCatalogue(text)) {
    FUZZ_CHECK(IdChars(p.id) && p.id.size() <= 128);  // the store's id limit
    FUZZ_CHECK(platform::ProductTypeFromName(platform::ProductTypeName(p.type)) == p.type);
  }
  return 0;
}
