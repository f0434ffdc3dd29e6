#include "platform/sim/sim_ads.h"

#include "platform/log.h"

namespace platform {

void SimAdService::ShowInterstitial() {
  ++interstitialsShown_;
  Log("[sim ads] interstitial shown");
}

}  // namespace platform
