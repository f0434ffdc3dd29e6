// Fuzz target of the membership snapshot reader ("/VIPUnsub.txt", MS-NRBF): a snapshot read is
// written, and those bytes read back to the same snapshot and the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "purchases/vip_unsub.h"

namespace {

bool Same(const VIPUnsub& a, const VIPUnsub& b) {
  auto skin = [](const ItemSkin& x, const ItemSkin& y) {
    return x.name == y.name && x.isLocked == y.isLocked && x.type == y.type;
  };
  auto bg = [](const Backgorund& x, const Backgorund& y) {
    return x.name == y.name && x.isLocked == y.isLocked && x.type == y.type;
  };
  return std::equal(a.skinBeforeSubscribe.begin(), a.skinBeforeSubscribe.end(), b.skinBeforeSubscribe.begin(),
                    b.skinBeforeSubscribe.end(), skin) &&
         std::equal(a.backgroundBeforeSubscribe.begin(), a.backgroundBeforeSubscribe.end(), b.backgroundBeforeSubscribe.begin(),
                    b.backgroundBeforeSubscribe.end(), bg);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLogs();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto vip = VIPUnsub::Decode(bytes)) {
    const auto written = VIPUnsub::Encode(*vip);
    FUZZ_CHECK(written);
    const auto again = VIPUnsub::Decode(*written);
    FUZZ_CHECK(again);
    FUZZ_CHECK(Same(*again, *vip));
    FUZZ_CHECK(VIPUnsub::Encode(*again) == written);
  }
  return 0;
}
