#include "ads/ads_manager_sort.h"

#include "economy/app_constant.h"
#include "platform/ads.h"
#include "platform/log.h"

void AdsManagerSort::Awake() {
  if (instance != nullptr && instance != this) {
    platform::Destroy(&gameObject());
    return;
  }
  instance = this;
  transform().SetParent(nullptr, true);
  platform::DontDestroyOnLoad(&gameObject());
}

void AdsManagerSort::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AdsManagerSort::ShowInterstitial(std::string_view placement) {
  requested_.emplace_back(placement);
  if (prefs_table::RemoveAd.Get() == 1) {
    platform::Log("RemoveAdsPurchased no inter AD to be shown");
    return;
  }
  if (platform::Ads().IsInterstitialReady()) {
    platform::Ads().ShowInterstitial();
  } else {
    platform::Log("Failed to Show Interstitial as it is not ready");
  }
}
