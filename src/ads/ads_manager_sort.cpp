#include "ads/ads_manager_sort.h"

void AdsManagerSort::Awake() {}
void AdsManagerSort::OnDestroy() {}
void AdsManagerSort::ShowInterstitial(std::string_view placement) { requested_.emplace_back(placement); }
