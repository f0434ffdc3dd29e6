// Fuzz target of the services settings reader ("services.json" in the data folder): a bad entry
// is skipped, never a crash, and every simulator setting read is within its range.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "content/services.h"

namespace {

bool Within(double v, double lo, double hi) { return v >= lo && v <= hi; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLogs();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const content::ServicesFile f = content::ReadServicesFile(text);
  FUZZ_CHECK(Within(f.remoteConfig.latencySeconds, 0, content::kMaxSimLatencySeconds));
  FUZZ_CHECK(Within(f.remoteConfig.throttleSeconds, 0, content::kMaxSimThrottleSeconds));
  FUZZ_CHECK(!f.analyticsDelaySeconds || Within(*f.analyticsDelaySeconds, 0, content::kMaxSimLatencySeconds));
  const platform::SimAdSettings& ads = f.simAds;
  FUZZ_CHECK(Within(ads.initLatency, 0, 600) && Within(ads.loadLatency, 0, 600) && Within(ads.adSeconds, 0, 600));
  FUZZ_CHECK(Within(ads.fillRate, 0, 1) && Within(ads.displayFailureRate, 0, 1));
  FUZZ_CHECK(Within(ads.revenue, 0, 1000) && Within(ads.bannerHeight, 0, 600));
  FUZZ_CHECK(Within(f.store.deferredSeconds, 0, 60));
  for (const platform::SimOwnedProduct& o : f.store.owned) FUZZ_CHECK(!o.productId.empty());
  return 0;
}
