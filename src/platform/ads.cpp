#include "platform/ads.h"

#include "platform/sim/sim_ads.h"

namespace platform {
namespace {

std::unique_ptr<AdService>& Installed() {
  static std::unique_ptr<AdService> service = std::make_unique<SimAdService>();
  return service;
}

}  // namespace

AdService& Ads() { return *Installed(); }

std::unique_ptr<AdService> SetAdService(std::unique_ptr<AdService> service) {
  if (!service) service = std::make_unique<SimAdService>();
  std::swap(service, Installed());
  return service;
}

SimAdService* SimAds() { return dynamic_cast<SimAdService*>(&Ads()); }

}  // namespace platform
