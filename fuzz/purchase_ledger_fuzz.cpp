// Fuzz target of the granted-transaction ledger reader ("/PurchaseLedger.json"): what is read is
// written, and the written text reads back to the same ids and the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "purchases/grant_ledger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLogs();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto ids = grant_ledger::Parse(text)) {
    FUZZ_CHECK(ids->size() <= grant_ledger::kMaxEntries);
    const std::string written = grant_ledger::Text(*ids);
    const auto again = grant_ledger::Parse(written);
    FUZZ_CHECK(again);
    FUZZ_CHECK(*again == *ids);
    FUZZ_CHECK(grant_ledger::Text(*again) == written);
  }
  return 0;
}
