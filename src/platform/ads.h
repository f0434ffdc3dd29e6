#pragma once
// The ad-mediation service, as the game uses it. The app installs the real service; until then
// a simulator (platform/sim) answers and records what was asked.
#include <memory>

namespace platform {

class AdService {
 public:
  virtual ~AdService() = default;
  virtual bool IsInterstitialReady() const = 0;
  virtual void ShowInterstitial() = 0;
};

// The installed service (a simulator until the app installs one).
AdService& Ads();
// Installs `service` (nullptr: a fresh simulator); returns the previous one.
std::unique_ptr<AdService> SetAdService(std::unique_ptr<AdService> service);

}  // namespace platform
