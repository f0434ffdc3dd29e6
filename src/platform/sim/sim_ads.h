#pragma once
// A simulated ad-mediation service: interstitials are ready (unless told otherwise) and every
// request is recorded.
#include "platform/ads.h"

namespace platform {

class SimAdService : public AdService {
 public:
  bool interstitialReady = true;

  bool IsInterstitialReady() const override { return interstitialReady; }
  void ShowInterstitial() override;

  int interstitialsShown() const { return interstitialsShown_; }

 private:
  int interstitialsShown_ = 0;
};

// The installed service when it is the simulator, else nullptr.
SimAdService* SimAds();

}  // namespace platform
