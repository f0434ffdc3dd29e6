// Fuzz target of the simulated store's re-delivery ledger reader ("SimStore.json"): what is read
// is written, and the written text reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "platform/sim/sim_purchases.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLogs();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto ledger = platform::ParseSimLedger(text)) {
    const std::string written = platform::SimLedgerText(*ledger);
    const auto again = platform::ParseSimLedger(written);
    FUZZ_CHECK(again);
    FUZZ_CHECK(again->pending.size() == ledger->pending.size());
    FUZZ_CHECK(again->owned.size() == ledger->owned.size());
    FUZZ_CHECK(again->nextNumber == ledger->nextNumber);
    FUZZ_CHECK(platform::SimLedgerText(*again) == written);
  }
  return 0;
}
