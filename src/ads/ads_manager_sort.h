#pragma once
// The advertising manager: one for the whole run. Interstitials are requested by placement and
// shown when the rules allow.
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

class AdsManagerSort : public platform::Component {
 public:
  static inline AdsManagerSort* instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  // Requests an interstitial; the placement names the calling site and is not passed on.
  void ShowInterstitial(std::string_view placement);

  // The placements requested so far in this run, oldest first (for tests and the runner).
  const std::vector<std::string>& requestedPlacements() const { return requested_; }

 private:
  std::vector<std::string> requested_;
};
