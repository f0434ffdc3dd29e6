#include "services/analytic_events_sort.h"

#include <charconv>
#include <string>

#include "economy/app_constant.h"
#include "platform/analytics.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/main_loop.h"
#include "platform/prefs.h"
#include "platform/purchases.h"
#include "services/remote_config_sort.h"

// Owned jointly by the component and the readiness callback, so an answer that comes after the
// component is destroyed still writes to live memory. The two flags are atomic because the answer
// sets them from a worker thread.
struct AnalyticEventsSort::Shared {
  std::atomic<bool> initialized{false};
  std::atomic<bool> answered{false};
  // Set by AppStartEvents when it runs before the readiness answer, and cleared by
  // SendPendingInstall.
  bool installPending = false;  // main loop only
};

namespace {

using platform::AnalyticsParameter;
using platform::AnalyticsService;

platform::AnalyticsParameters LevelParameter(int level) {
  return {AnalyticsParameter{AnalyticsService::kParameterLevel, static_cast<int64_t>(level)}};
}

bool AppEventsReady() { return platform::AppEvents().IsInitialized(); }

// The shortest text that reads back as the same number ("4.99").
std::string PriceText(double price) {
  // The shortest form of a double needs at most 24 characters, so the buffer cannot run out and
  // the error code goes unchecked. No terminator is written, hence the string is built from the
  // two pointers.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, price);
  return std::string(buf, r.ptr);
}

// The install event goes to A and B together, and is marked as sent only once A got it.
void SendInstall() {
  if (AppEventsReady()) platform::AppEvents().LogAppEvent("app_install");
  platform::Analytics().LogEvent("app_install", {});
  // This mark stops AppStartEvents from sending the install event in later runs, so callers must
  // check that analytics is initialized before they come here.
  prefs_table::app_install.Set(1);
  // Saved at once, so that the mark does not depend on a later save.
  platform::prefs::Save();
}

void SendPendingInstall(AnalyticEventsSort::Shared& shared) {
  if (!shared.installPending) return;
  // The stored mark is still 0 on this path, which is why AppStartEvents tries again in the next
  // run.
  if (!shared.initialized.load()) {
    platform::Log("app_install not sent: analytics is not available; the next start sends it.");
    return;
  }
  // Cleared before sending, so a repeated call finds nothing to do.
  shared.installPending = false;
  SendInstall();
}

// Tells three cases apart: a missing or null member gives an empty string, a string gives its
// text, and another type gives nullopt. So a payload without "signature" is still accepted with an
// empty signature, while one with "signature": 5 is rejected by ReadReceipt.
std::optional<std::string> TextMember(const platform::Json& j, const char* name) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return std::string();
  if (!it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

void AnalyticEventsSort::Awake() {
  shared_ = std::make_shared<Shared>();
  if (Instance != nullptr && Instance != this) {
    platform::Destroy(&gameObject());
  } else {
    Instance = this;
    transform().SetParent(nullptr, true);
    platform::DontDestroyOnLoad(&gameObject());
  }
  // The fetch the readiness answer starts: the run's fetcher, else the one on this object.
  RemoteConfigSort* fetcher = tuning != nullptr ? tuning : gameObject().GetComponent<RemoteConfigSort>();
  std::function<void()> startFetch = fetcher != nullptr ? fetcher->Starter() : std::function<void()>();

  std::shared_ptr<Shared> shared = shared_;
  const bool debug = isDubg;
  AnalyticsService* service = &platform::Analytics();
  service->CheckReadiness([shared, debug, service, startFetch](bool available, const std::string& status) {
    if (available) {
      shared->initialized.store(true);
      if (debug) service->SetDebugLogLevel(true);
    } else {
      platform::LogError("Analytics is not available: " + status);
    }
    // Started either way, so that the splash screen is always released.
    if (startFetch) startFetch();
    shared->answered.store(true);
    platform::PostToMainLoop([shared] { SendPendingInstall(*shared); });
  });
  platform::AppEvents().Initialize();
}

void AnalyticEventsSort::Start() {
  // NOTE: the purchase manager's start sends these once it exists; then this goes.
  if (Instance == this && !startEventsSent_) {
    // Set before the call, so the start events go out once for this component.
    startEventsSent_ = true;
    AppStartEvents();
  }
}

void AnalyticEventsSort::OnDestroy() {
  // A duplicate that destroys itself in Awake also gets here and must not clear the pointer to the
  // live sender.
  if (Instance == this) Instance = nullptr;
}

void AnalyticEventsSort::SendToAnalytics(std::string_view name) const {
  if (IsAnalyticsInitialized()) platform::Analytics().LogEvent(name, {});
}

// The record does not exist before Awake; until then both queries answer false.
bool AnalyticEventsSort::IsAnalyticsInitialized() const { return shared_ != nullptr && shared_->initialized.load(); }
bool AnalyticEventsSort::HasReadinessAnswer() const { return shared_ != nullptr && shared_->answered.load(); }

// The launch and open events are tried on each call, the install event only while its stored mark
// is 0. With analytics ready it is sent now; with no answer yet it waits for the answer; after a
// negative answer nothing is marked and a later start tries again.
void AnalyticEventsSort::AppStartEvents() {
  if (AppEventsReady()) platform::AppEvents().LogAppEvent("app_launch");
  if (IsAnalyticsInitialized()) platform::Analytics().LogEvent("app_open", {});
  if (prefs_table::app_install.Get() != 0) return;
  if (IsAnalyticsInitialized()) {
    SendInstall();
  } else if (shared_ != nullptr && !shared_->answered.load()) {
    shared_->installPending = true;  // sent at the readiness answer
  }
}

void AnalyticEventsSort::LogAd_interstitial_shownEvent() { SendToAnalytics("ad_interstitial_shown"); }
// The ordinal methods keep no count: each one sends its event whenever it is called, so the caller
// must know which ad was the first or the fifth.
void AnalyticEventsSort::LogInterstitial_first_Event() { SendToAnalytics("first_interstitial"); }
void AnalyticEventsSort::LogInterstitial_5th_Event() { SendToAnalytics("fifth_interstitial"); }
void AnalyticEventsSort::LogInterstitial_10th_Event() { SendToAnalytics("tenth_interstitial"); }
void AnalyticEventsSort::LogInterstitial_15th_Event() { SendToAnalytics("fifteen_interstitial"); }
void AnalyticEventsSort::LogInterstitial_20thEvent() { SendToAnalytics("twenty_interstitial"); }
void AnalyticEventsSort::LogRewarded_first_Event() { SendToAnalytics("first_rewarded"); }
void AnalyticEventsSort::LogRewarded_3rd_Event() { SendToAnalytics("third_rewarded"); }
void AnalyticEventsSort::LogRewarded_5th_Event() { SendToAnalytics("fifth_rewarded"); }
void AnalyticEventsSort::LogRewarded_10thEvent() { SendToAnalytics("tenth_rewarded"); }
void AnalyticEventsSort::Log_VipSubscription_getEvent() { SendToAnalytics("log_vipSubscription_getEvent"); }
void AnalyticEventsSort::Log_Tutorial_Completed_getEvent() { SendToAnalytics(AnalyticsService::kEventTutorialComplete); }

void AnalyticEventsSort::LogAd_rewarded_shownEvent(std::string_view placement) {
  if (!IsAnalyticsInitialized()) return;
  platform::Analytics().LogEvent("ad_rewarded_shown", {AnalyticsParameter{"placement", std::string(placement)}});
}

void AnalyticEventsSort::Log_LimitedOffer_getEvent(std::string_view placement) {
  if (!IsAnalyticsInitialized()) return;
  platform::Analytics().LogEvent("log_limitedOffer_getEvent", {AnalyticsParameter{"placement", std::string(placement)}});
}

void AnalyticEventsSort::Log_Tutorial_Begin_getEvent() {
  // The mark is a stored preference, so a player who has begun the tutorial does not count as
  // beginning it again.
  if (prefs_table::TutorialStarted.Get() != 0) return;
  if (IsAnalyticsInitialized()) platform::Analytics().LogEvent(AnalyticsService::kEventTutorialBegin, {});
  prefs_table::TutorialStarted.Set(1);
}

void AnalyticEventsSort::Log_level_start_Event(int level) {
  if (!IsAnalyticsInitialized()) return;
  platform::Analytics().LogEvent(AnalyticsService::kEventLevelStart, LevelParameter(level));
}

void AnalyticEventsSort::Log_level_complete_Event(int level) {
  if (!IsAnalyticsInitialized()) return;
  platform::Analytics().LogEvent(AnalyticsService::kEventLevelEnd, LevelParameter(level));
  // Milestone levels send a second event whose name holds the number: level 20 sends the level end
  // event and "level_20_complete", level 25 only the level end event.
  if (level == 10 || level == 20 || level == 30 || level == 40 || level == 50) {
    platform::Analytics().LogEvent("level_" + std::to_string(level) + "_complete", {});
  }
}

void AnalyticEventsSort::Log_Custom_Level_Event(std::string_view custom, int level) {
  if (!IsAnalyticsInitialized()) return;
  platform::Analytics().LogEvent(custom, LevelParameter(level));
}

void AnalyticEventsSort::Log_Custom_Event(std::string_view powerup) { SendToAnalytics(powerup); }

void AnalyticEventsSort::LogIn_app_purchaseEvent(std::string_view product_id, std::string_view product_name,
                                                 std::string_view currencySymbol, double price, bool validated,
                                                 const PurchaseEventArgs& /*args*/) {
  const float reported = static_cast<float>(price) * 0.85f;
  platform::AppEvents().LogPurchase(
      reported, currencySymbol,
      {AnalyticsParameter{"content_ID", std::string(product_id)}, AnalyticsParameter{"content", std::string(product_name)},
       AnalyticsParameter{"success", static_cast<int64_t>(validated ? 1 : 0)}});
  if (!IsAnalyticsInitialized()) return;
  platform::Analytics().LogEvent(
      AnalyticsService::kEventPurchase,
      {AnalyticsParameter{AnalyticsService::kParameterItemId, std::string(product_id)},
       AnalyticsParameter{AnalyticsService::kParameterItemName, std::string(product_name)},
       AnalyticsParameter{AnalyticsService::kParameterCurrency, std::string(currencySymbol)},
       AnalyticsParameter{AnalyticsService::kParameterPrice, static_cast<double>(reported)},
       AnalyticsParameter{AnalyticsService::kParameterValue, static_cast<double>(reported)},
       AnalyticsParameter{AnalyticsService::kParameterSuccess, std::string(validated ? "True" : "False")}});
}

// The receipt is JSON inside JSON: the outer object's "Payload" is a string that must be parsed
// again to reach "json" and "signature". A step that fails leaves its optional empty, so the later
// steps are skipped and control falls through to the one log line at the end.
GooglePurchasePayload AnalyticEventsSort::ReadReceipt(std::string_view receipt) {
  std::optional<platform::Json> outer = platform::ParseJson(receipt);
  std::optional<std::string> payloadText;
  if (outer && outer->is_object()) payloadText = TextMember(*outer, "Payload");
  std::optional<platform::Json> inner;
  if (payloadText && !payloadText->empty()) inner = platform::ParseJson(*payloadText);
  if (inner && inner->is_object()) {
    std::optional<std::string> json = TextMember(*inner, "json");
    std::optional<std::string> signature = TextMember(*inner, "signature");
    if (json && signature) return GooglePurchasePayload{std::move(*json), std::move(*signature)};
  }
  platform::Log("No receipt");
  return {};
}

const std::string& AnalyticEventsSort::PublicKey() const {
  if (!_publicKey.empty()) return _publicKey;
  if (!platform::AttributionPublicKey().empty()) return platform::AttributionPublicKey();
  return platform::StorePublicKey();
}

void AnalyticEventsSort::InAppVerifyEvent(std::string_view pid, double price, std::string_view currencySymbol,
                                          std::string_view transactionId, const PurchaseEventArgs& args) {
  const std::string& key = PublicKey();
  if (key.empty()) {
    // Sent with an empty key it would only be refused.
    if (!toldNoKey_) {
      toldNoKey_ = true;
      platform::LogWarning(
          "Attribution: no store public key is set (\"attribution\": {\"public_key\": ...} in services.json); purchase "
          "validation skipped");
    }
    return;
  }
  platform::InAppPurchaseValidation purchase;
  // The device's culture is the invariant one here: both price texts read the same.
  purchase.additionalParameters = {{"productId", std::string(pid)},
                                   {"price", PriceText(price)},
                                   {"currencySymbol", std::string(currencySymbol)},
                                   {"transactionId", std::string(transactionId)}};
  GooglePurchasePayload payload = ReadReceipt(args.receipt);
  purchase.publicKey = key;
  purchase.signature = std::move(payload.signature);
  purchase.purchaseData = std::move(payload.json);
  purchase.price = PriceText(price);
  purchase.currency = std::string(currencySymbol);
  platform::Attribution().ValidateAndSendInAppPurchase(purchase);
}
