#include "ads/reward_button.h"

#include "ads/ads_manager_sort.h"
#include "ads/watch_video_button.h"
#include "economy/wallet.h"
#include "platform/log.h"
#include "services/analytic_events_sort.h"

RewardButton::RewardButton() {
  slot_.setLoaded = [this](bool loaded) {
    if (loaded) {
      EnableMe();
    } else {
      DisableMe();
    }
  };
  slot_.rewarded = [this] { Rewarded(); };
  slot_.goods = [this] { return Goods(); };
  slot_.name = [this] { return gameObject().name; };
}

RewardGoods RewardButton::Goods() const {
  return button != nullptr ? button->Goods(myRewardType) : RewardGoods{myRewardType, 0, 0, 0};
}

void RewardButton::Start() {
  if (myButton == nullptr) myButton = gameObject().GetComponent<platform::Button>();
  if (button == nullptr) button = gameObject().GetComponent<WatchVideoButton>();
  if (auto* own = gameObject().GetComponent<platform::Button>(); own != nullptr && listener_ == 0) {
    listener_ = own->onClick.AddListener([this] { WatchRewardedVideo(); });
  }
}

void RewardButton::OnDestroy() {
  if (AdsManagerSort* ads = scene.run.ads) ads->ForgetButton(&slot_);
}

void RewardButton::WatchRewardedVideo() {
  if (AdsManagerSort* ads = scene.run.ads) {
    ads->ShowRewardedVideo(&slot_);
  } else {
    platform::Log("No ad manager for the rewarded video of " + gameObject().name);
  }
}

void RewardButton::EnableMe() {
  if (myButton != nullptr) myButton->interactable = true;
  rvLoaded = true;
}

void RewardButton::DisableMe() {
  if (myButton != nullptr) myButton->interactable = false;
  rvLoaded = false;
}

void RewardButton::Rewarded() {
  platform::Log("Rewarding and disabling my child " + gameObject().name);
  if (button != nullptr) {
    switch (myRewardType) {
      case RewardType::spin_wheel: button->GiveRewardSpin(); break;
      case RewardType::chest_keys: button->GiveRewardChest(); break;
      case RewardType::gift_box: button->GiveRewardBox(); break;
      case RewardType::gmes_shop:
      case RewardType::gmes_gameplay: button->GiveRewardGems(); break;
      case RewardType::undo: button->GiveRewardUndo(); break;
      case RewardType::hint: button->GiveRewardHint(); break;
      case RewardType::skip: button->GiveRewardSkip(); break;
      case RewardType::add_tube: button->GiveRewardAddTube(); break;
    }
  } else {
    platform::LogWarning("Rewarded video button " + gameObject().name + " has no WatchVideoButton; nothing granted");
  }
  if (AnalyticEventsSort* analytics = scene.run.analytics) analytics->LogAd_rewarded_shownEvent(RewardTypeName(myRewardType));
  if (Wallet* wallet = scene.wallet) wallet->Save();
}

void RvListManager::Start() {
  if (ads == nullptr) return;
  ads->allRewardButtons.clear();
  for (RewardButton* b : myRewardedList) ads->allRewardButtons.push_back(b != nullptr ? b->slot() : nullptr);
#if defined(__cpp_exceptions)
  try {
    ads->CheckButtonsStatus();
  } catch (const std::exception& e) {
    platform::Log(std::string("CheckButtonsStatus: ") + e.what());
  }
#else
  ads->CheckButtonsStatus();
#endif
}

void RvListManager::OnDestroy() {
  if (ads != nullptr) {
    for (RewardButton* b : myRewardedList) {
      if (b != nullptr) ads->ForgetButton(b->slot());
    }
  }
}
