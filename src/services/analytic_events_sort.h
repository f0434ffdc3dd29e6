#pragma once
// The game's single sender of analytics events; one for the whole run. It starts the analytics
// services and, once the analytics service has answered its readiness check, the remote
// configuration.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene.h"

class RemoteConfigSort;

// Receipt records of a store purchase (JSON).
struct GooglePurchaseReceipt {
  std::string Payload;  // itself a JSON text
};
struct GooglePurchasePayload {
  std::string json;       // the store's purchase data
  std::string signature;  // the store's signature of that data
};

// What the purchase manager passes along with a completed purchase.
struct PurchaseEventArgs {
  std::string receipt;  // the purchased product's receipt (JSON text)
};

class AnalyticEventsSort : public platform::Component {
 public:
  static inline AnalyticEventsSort* Instance = nullptr;

  bool isDubg = false;
  // The run's tuning fetch, started once analytics has answered (handed over where both are
  // made; without one, the fetcher on this object).
  RemoteConfigSort* tuning = nullptr;
  // The store's public key for purchase verification: a setting, never a committed value. Empty:
  // the attribution key setting, else the store key setting; with none, validation is skipped.
  std::string _publicKey;
  const std::string& PublicKey() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void AppStartEvents();
  void LogAd_interstitial_shownEvent();
  void LogInterstitial_first_Event();
  void LogInterstitial_5th_Event();
  void LogInterstitial_10th_Event();
  void LogInterstitial_15th_Event();
  void LogInterstitial_20thEvent();
  void LogAd_rewarded_shownEvent(std::string_view placement);
  void LogRewarded_first_Event();
  void LogRewarded_3rd_Event();
  void LogRewarded_5th_Event();
  void LogRewarded_10thEvent();
  void Log_VipSubscription_getEvent();
  void Log_LimitedOffer_getEvent(std::string_view placement);
  void Log_Tutorial_Begin_getEvent();
  void Log_Tutorial_Completed_getEvent();
  void Log_level_start_Event(int level);
  void Log_level_complete_Event(int level);
  void Log_Custom_Level_Event(std::string_view custom, int level);
  void Log_Custom_Event(std::string_view powerup);
  void LogIn_app_purchaseEvent(std::string_view product_id, std::string_view product_name, std::string_view currencySymbol,
                               double price, bool validated, const PurchaseEventArgs& args);
  void InAppVerifyEvent(std::string_view pid, double price, std::string_view currencySymbol, std::string_view transactionId,
                        const PurchaseEventArgs& args);

  bool IsAnalyticsInitialized() const;
  // The readiness answer has come (available or not).
  bool HasReadinessAnswer() const;

  // The purchase data and signature of a receipt; "No receipt" is logged and both are empty
  // when it cannot be read.
  static GooglePurchasePayload ReadReceipt(std::string_view receipt);

  struct Shared;

 private:
  bool toldNoKey_ = false;  // the missing key is logged once
  // An event without parameters to the analytics service, if it is ready.
  void SendToAnalytics(std::string_view name) const;
  // Shared with the readiness answer, which arrives on a worker thread.
  std::shared_ptr<Shared> shared_;
  bool startEventsSent_ = false;
};

// Log_Custom_Event of the live sender, if any.
inline void LogCustomEvent(std::string_view name) {
  // Static on purpose: the one-word events of the store and the purchase buttons, sent from
  // free functions that have no scene; the sender lives for the whole run.
  if (AnalyticEventsSort* sender = AnalyticEventsSort::Instance) sender->Log_Custom_Event(name);
}
