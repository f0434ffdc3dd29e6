// Fuzz target of the HTTP remote configuration's kept copy ("RemoteConfig.json", read strictly):
// its time is never before 1970, what is read is written, and the written text reads back to the
// same values and the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "platform/remote_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLogs();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto cache = platform::ReadRemoteConfigCache(text)) {
    FUZZ_CHECK(cache->fetchTimeMs >= 0);
    const std::string written = platform::RemoteConfigCacheText(*cache);
    const auto again = platform::ReadRemoteConfigCache(written);
    FUZZ_CHECK(again);
    FUZZ_CHECK(*again == *cache);
    FUZZ_CHECK(platform::RemoteConfigCacheText(*again) == written);
  }
  return 0;
}
