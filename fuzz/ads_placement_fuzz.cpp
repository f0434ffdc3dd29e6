// Fuzz target of the ad placement readers: the downloaded document (JSON) and its cached copy
// ("/AdsPlacementData.txt", MS-NRBF). Whatever either reads is cached, the cache reads back to
// the same data, and caching that again gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ads/ads_placement.h"
#include "fuzz_support.h"

namespace {

void CheckCacheRoundTrip(const AdsPlacementData& data) {
  const auto bytes = ads_placement_codec::WriteCache(data);
  FUZZ_CHECK(bytes);
  const auto again = ads_placement_codec::ReadCache(*bytes);
  FUZZ_CHECK(again);
  FUZZ_CHECK(*again == data);
  FUZZ_CHECK(ads_placement_codec::WriteCache(*again) == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLogs();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto document = ads_placement_codec::ReadJson(bytes)) CheckCacheRoundTrip(*document);
  if (auto cached = ads_placement_codec::ReadCache(bytes)) CheckCacheRoundTrip(*cached);
  return 0;
}
