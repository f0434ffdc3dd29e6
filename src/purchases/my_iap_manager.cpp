#include "purchases/my_iap_manager.h"

#include <algorithm>
#include <cmath>

#include "ads/ads_manager_sort.h"
#include "economy/player_info.h"
#include "economy/wallet.h"
#include "economy/app_constant.h"
#include "platform/catalogue.h"
#include "platform/clock.h"
#include "platform/data_folder.h"
#include "platform/log.h"
#include "purchases/receipt_check.h"
#include "services/analytic_events_sort.h"

namespace {

using platform::Product;
using platform::ProductType;
using platform::PurchaseProcessingResult;

std::string ManagerTypeName() { return "MyIAPManager"; }

// The store's own price text; without one, its amount and currency as the player's language
// writes prices.
std::string PriceText(const platform::ProductMetadata& m) {
  if (!m.localizedPriceString.empty() || !(m.localizedPrice > 0)) return m.localizedPriceString;
  return platform::catalogue::FormatPrice(std::llround(m.localizedPrice * 100),
                                          m.isoCurrencyCode.empty() ? "USD" : m.isoCurrencyCode);
}

// "Price Text Updated" and the texts of the store's product.
void FillTexts(IAPButtonDemo& b, const Product& p) {
  if (b.titleText != nullptr) b.titleText->text = p.metadata.localizedTitle;
  if (b.descriptionText != nullptr) b.descriptionText->text = p.metadata.localizedDescription;
  if (b.priceText != nullptr) b.priceText->text = PriceText(p.metadata);
}

void SaveProfile(const SceneContext& scene) {
  if (Wallet* wallet = scene.wallet) wallet->Save();
}

}  // namespace

// ---- IAPButtonDemo ----

namespace {
std::vector<IAPButtonDemo*>& LiveButtons() {
  // Created on the first call, so the list exists before the first button registers itself.
  static std::vector<IAPButtonDemo*> live;
  return live;
}
}  // namespace

// Registered on construction and not on enabling, so a button on an inactive object counts as live
// too.
IAPButtonDemo::IAPButtonDemo() { LiveButtons().push_back(this); }

IAPButtonDemo::~IAPButtonDemo() {
  auto& live = LiveButtons();
  // The manager walks these raw pointers on each update, so a button has to leave the list before
  // it is gone.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

const std::vector<IAPButtonDemo*>& IAPButtonDemo::Live() { return LiveButtons(); }

void IAPButtonDemo::Start() {
  if (auto* button = gameObject().GetComponent<platform::Button>()) {
    button->onClick.AddListener([this] {
      // The type is read at the click, so a change made after Start still counts.
      if (buttonType == ButtonType::Purchase) {
        PurchaseProduct();
      } else {
        Restore();
      }
    });
  }
}

void IAPButtonDemo::Update() {
  if (textUpdated || tried_) return;
  const MyIAPManager* m = run.purchases;
  if (m == nullptr || !m->initializationComplete) return;
  tried_ = true;
  const Product* p = m->GetProduct(productId);
  if (p == nullptr) return;
  FillTexts(*this, *p);
  platform::Log("Price Text Updated " + productId);
  textUpdated = true;
}

void IAPButtonDemo::PurchaseProduct() {
  if (run.purchases == nullptr) {
    platform::Log("BuyProductID FAIL. Not initialized.");
    return;
  }
  run.purchases->BuyProductID(productId);
}

void IAPButtonDemo::Restore() {
  // One store here: the Android store's restore. Restored purchases come through ProcessPurchase.
  if (run.purchases != nullptr) run.purchases->RestoreTransactions();
}

void IAPButtonDemo::ProcessPurchase(const Product& e) {
  onPurchaseComplete.Invoke(e);
  if (AnalyticEventsSort* a = run.analytics) {
    const PurchaseEventArgs args{e.receipt};
    a->LogIn_app_purchaseEvent(e.id, e.metadata.localizedTitle, e.metadata.isoCurrencyCode,
                               static_cast<float>(e.metadata.localizedPrice), consumePurchase, args);
    a->InAppVerifyEvent(e.id, e.metadata.localizedPrice, e.metadata.isoCurrencyCode, e.transactionID, args);
  }
  if (e.id.find("buy_pro") != std::string::npos) {
    platform::Log("Remove ads purchased: " + e.id);
    LogCustomEvent("remove_Ads");
  }
  if (e.id.find("unlock_everything") != std::string::npos) {
    platform::Log("Unlock everything purchased: " + e.id);
    LogCustomEvent("unlock_everything");
  }
}

// The manager calls this for one owned item whose receipt passed; the Restore without arguments is
// the click that asks the store.
void IAPButtonDemo::Restore(const Product& p) {
  platform::Log("Purchase restored for " + productId);
  onPurchaseRestore.Invoke(p);
}

void IAPButtonDemo::Unsubscribe(const Product& p) {
  platform::Log("Unscribe for " + productId);
  onUnsubscibe.Invoke(p);
}

void IAPButtonDemo::OnPurchaseFailed(const Product& product, platform::PurchaseFailureReason reason) {
  onPurchaseFailed.Invoke(product, reason);
}

// ---- MyIAPManager ----

void MyIAPManager::Awake() {
  // A second copy, such as one that comes with a reloaded scene, removes itself and leaves the
  // first with its ledger and store connection.
  if (Instance != nullptr && Instance != this) {
    platform::Destroy(&gameObject());
    return;
  }
  // Made a root object first, so that a parent destroyed with its scene does not take the manager
  // along.
  gameObject().transform().SetParent(nullptr);
  platform::DontDestroyOnLoad(&gameObject());
  Instance = this;
  // Read before Start begins the store's initialisation, so the first delivered purchase already
  // meets a filled ledger.
  ledger_.Load();
}

const std::string& MyIAPManager::PublicKey() const { return _publicKey.empty() ? platform::StorePublicKey() : _publicKey; }

void MyIAPManager::OnDestroy() {
  // A duplicate removed in Awake ends here as well and must not detach the live instance from the
  // store.
  if (Instance != this) return;
  // Detached before the pointers are dropped, so the service no longer holds this object as its
  // listener.
  if (m_StoreController != nullptr) m_StoreController->Detach(this);
  Instance = nullptr;
  m_StoreController = nullptr;
  m_StoreExtensionProvider = nullptr;
  test_product.reset();
}

void MyIAPManager::Start() {
  if (Instance != this) return;
  if (m_StoreController == nullptr) InitializePurchasing();
  platform::Log("In Start...");
  // The app-start events are sent by the analytics sender's own start.
  // The banner stays hidden when remove-ads is owned (ShowBanner checks it).
  if (AdsManagerSort* ads = run.ads) ads->ShowBanner();
}

void MyIAPManager::InitializePurchasing() {
  // Both pointers are set in OnInitialized, so this return means the store is ready, not merely
  // that initialisation was started.
  if (m_StoreController != nullptr && m_StoreExtensionProvider != nullptr) return;
  platform::PurchaseService& service = platform::Purchases();
  std::vector<platform::ProductDefinition> catalogue = platform::DefaultProductCatalog();
  service.SetObfuscatedAccountId("test1");
  platform::Log("Starting Initialized...");
  service.Initialize(this, std::move(catalogue));
}

void MyIAPManager::OnInitialized() {
  platform::Log("OnInitialized: PASS");
  m_StoreController = &platform::Purchases();
  m_StoreExtensionProvider = m_StoreController;
  initializationComplete = true;
  TakeOwned();
  ReGrantOwned();
}

void MyIAPManager::TakeOwned() {
  owned_.clear();
  reGranted_.clear();
  RefreshButtons();
  for (const Product& item : m_StoreController->AllProducts()) {
    if (!item.hasReceipt()) continue;
    if (item.type == ProductType::Subscription) {
      if (auto info = m_StoreController->GetSubscriptionInfo(item.id)) {
        platform::Log("SubInfo: " + item.id);
        platform::Log("getExpireDate: " +
                      platform::IsoUtcText(platform::DateTime(std::chrono::milliseconds(info->expireDateMs))));
        platform::Log(std::string("isSubscribed: ") + (info->isSubscribed ? "True" : "False"));
        platform::Log(std::string("isAutoRenewing: ") + (info->isAutoRenewing ? "True" : "False") +
                      ", isCancelled: " + (info->isCancelled ? "True" : "False"));
      }
    }
    if (item.type != ProductType::Consumable) owned_.push_back(item);
  }
  withdrawDue_ = true;
}

bool MyIAPManager::SubscriptionCurrent(const Product& item) const {
  if (m_StoreController == nullptr) return false;
  const std::optional<platform::SubscriptionInfo> info = m_StoreController->GetSubscriptionInfo(item.id);
  return info.has_value() && info->isSubscribed;
}

void MyIAPManager::WithdrawNotOwned() {
  if (!withdrawDue_ || loaded->wallet == nullptr || m_StoreController == nullptr || IAPButtonDemo::Live().empty()) return;
  withdrawDue_ = false;
  const bool hadNoAds = prefs_table::RemoveAd.Get() == 1;
  // The store's products as they are now: a purchase re-delivered since the owned pass counts.
  bool membership = false;
  for (const Product& p : m_StoreController->AllProducts()) {
    membership = membership || (p.type == ProductType::Subscription && p.hasReceipt() && SubscriptionCurrent(p));
  }
  if (prefs_table::IsSubscribed.Get() == 1 && !membership) {
    platform::LogWarning("Membership withdrawn: the store no longer reports a current subscription (refunded, revoked or gone)");
    for (IAPButtonDemo* b : IAPButtonDemo::Live()) {
      if (b->productId != MONTHLY && b->productId != YEARLY) continue;
      Product gone;
      gone.id = b->productId;
      gone.type = ProductType::Subscription;
      b->Unsubscribe(gone);
      break;
    }
  }
  if (hadNoAds && prefs_table::IsSubscribed.Get() == 0 && !OwnsProduct("buy_pro")) {
    platform::LogWarning("Remove-ads withdrawn: the store no longer reports it owned (refunded, revoked or gone)");
    prefs_table::RemoveAd.Set(0);
    SaveProfile(*loaded);
  }
  if (hadNoAds && prefs_table::RemoveAd.Get() == 0) {
    if (AdsManagerSort* ads = run.ads) ads->ShowBanner();
  }
}

void MyIAPManager::RestoreTransactions() {
  if (m_StoreExtensionProvider != nullptr) m_StoreExtensionProvider->RestoreTransactions({});
}

void MyIAPManager::RestorePurchases(std::function<void(const std::string&)> done) {
  if (restoring_ || m_StoreController == nullptr) return;
  restoring_ = true;
  platform::Log("Restoring purchases...");
  m_StoreController->RestoreTransactions([this, done = std::move(done)](bool ok) {
    restoring_ = false;
    if (m_StoreController == nullptr) return;
    TakeOwned();
    ReGrantOwned();
    WithdrawNotOwned();
    std::string restored;
    for (const Product& p : owned_) {
      if (p.type == ProductType::Subscription && !SubscriptionCurrent(p)) continue;
      restored += (restored.empty() ? "" : ", ") + (p.metadata.localizedTitle.empty() ? p.id : p.metadata.localizedTitle);
    }
    const std::string said = !ok ? "Restore failed" : restored.empty() ? "Nothing to restore" : "Restored: " + restored;
    platform::Log(said);
    if (done) done(said);
  });
}

// Handles each owned id once per run of the manager. An item without a button stays unmarked, and
// Update comes back to it until a scene brings one.
void MyIAPManager::ReGrantOwned() {
  for (const Product& item : owned_) {
    if (std::find(reGranted_.begin(), reGranted_.end(), item.id) != reGranted_.end()) continue;
    const bool subscription = item.type == ProductType::Subscription;
    if (ListButtonFor(subscription ? subscriptionButtons : nonConsumeableButtons, item.id) == nullptr) {
      if (!IAPButtonDemo::Live().empty()) {
        platform::LogWarning(std::string("Cannot restore ") + (subscription ? "Subscription " : "NonConsumeable ") + item.id +
                             " because no IAPButtonDemo is added for this item in " + ManagerTypeName());
      }
      continue;  // tried again when its button comes
    }
    // Marked before the attempt, so a refused receipt is not checked again on every frame.
    reGranted_.push_back(item.id);
    if (subscription) {
      CheckSubscription(item);
    } else {
      RestoreItem(item);
    }
  }
}

void MyIAPManager::OnInitializeFailed(platform::InitializationFailureReason reason) {
  platform::Log("OnInitializeFailed InitializationFailureReason:" +
                std::string(platform::InitializationFailureReasonName(reason)));
}

IAPButtonDemo* MyIAPManager::RestorableButton(const std::vector<IAPButtonDemo*>& list, const char* kind, const Product& item,
                                              CheckedReceipt& checked) const {
  IAPButtonDemo* b = ListButtonFor(list, item.id);
  if (b == nullptr) {
    platform::LogWarning(std::string("Cannot restore ") + kind + " " + item.id +
                         " because no IAPButtonDemo is added for this item in " + ManagerTypeName());
    return nullptr;
  }
  checked = CheckReceipt(item.receipt, item.id, PublicKey());
  if (!checked.valid) {
    platform::LogWarning("Restore refused: " + item.id + " - " + item.transactionID + ": " + checked.reason);
    return nullptr;
  }
  return b;
}

void MyIAPManager::RestoreItem(const Product& item) {
  CheckedReceipt c;
  if (IAPButtonDemo* b = RestorableButton(nonConsumeableButtons, "NonConsumeable", item, c)) b->Restore(item);
}

void MyIAPManager::CheckSubscription(const Product& item) {
  CheckedReceipt c;
  IAPButtonDemo* b = RestorableButton(subscriptionButtons, "Subscription", item, c);
  if (b == nullptr) return;
  if (SubscriptionCurrent(item)) {
    b->Restore(item);
  } else {
    platform::Log("Subscription lapsed: " + item.id);
    b->Unsubscribe(item);
  }
}

bool MyIAPManager::OwnsProduct(std::string_view idPart) const {
  if (m_StoreController == nullptr) return false;
  for (const Product& p : m_StoreController->AllProducts()) {
    if (p.id.find(idPart) == std::string::npos || !p.hasReceipt() || p.type == ProductType::Consumable) continue;
    const CheckedReceipt c = CheckReceipt(p.receipt, p.id, PublicKey());
    if (c.valid && (p.type != ProductType::Subscription || SubscriptionCurrent(p))) return true;
  }
  return false;
}

const Product* MyIAPManager::GetProduct(std::string_view productID) const {
  if (m_StoreController != nullptr && !productID.empty()) {
    if (const Product* p = m_StoreController->WithID(productID)) return p;
  }
  platform::Log("IAPDemo attempted to get unknown product " + std::string(productID));
  return nullptr;
}

// Only starts the purchase. The result comes later, through ProcessPurchase, OnPurchaseFailed or
// OnPurchaseDeferred.
void MyIAPManager::BuyProductID(std::string_view productId) {
  if (m_StoreController == nullptr || m_StoreExtensionProvider == nullptr) {
    platform::Log("BuyProductID FAIL. Not initialized.");
    return;
  }
  const Product* p = m_StoreController->WithID(productId);
  if (p == nullptr || !p->availableToPurchase) {
    platform::Log("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
    return;
  }
  platform::Log("Purchasing product:" + p->id);
  m_StoreController->InitiatePurchase(p->id);
}

PurchaseProcessingResult MyIAPManager::ProcessPurchase(const Product& product) {
  test_product = product;
  // The receipt itself is never logged: the product and the transaction only.
  const CheckedReceipt c = CheckReceipt(product.receipt, product.id, PublicKey());
  if (!c.valid) {
    // Nothing granted; left with the store (a real purchase comes again once the key is right).
    platform::LogWarning("Purchase refused: " + product.id + " - " + product.transactionID + ": " + c.reason);
    return PurchaseProcessingResult::Pending;
  }
  const bool owned = product.type != ProductType::Consumable;
  if (ledger_.Contains(c.transactionId)) {
    platform::LogWarning("Purchase already granted: " + product.id + " - " + c.transactionId);
    // What it gives lasts: given again through its restore path (no gems), in case it was taken.
    if (owned) RestoreThroughButton(product);
    return PurchaseProcessingResult::Complete;
  }
  if (owned && restoring_) {
    RestoreThroughButton(product);
    ledger_.Add(c.transactionId);
    return PurchaseProcessingResult::Complete;
  }
  if (!Grant(product, c.transactionId)) {
    platform::Log("ProcessPurchase: Pending. Product:" + product.id + " - " + product.transactionID +
                  " (waiting for its button)");
    waiting_[product.id] = product;
    return PurchaseProcessingResult::Pending;
  }
  if (!return_complete) {
    platform::Log("ProcessPurchase: Pending. Product:" + product.id + " - " + product.transactionID);
    return PurchaseProcessingResult::Pending;
  }
  platform::Log("ProcessPurchase: Complete. Product:" + product.id + " - " + product.transactionID);
  return PurchaseProcessingResult::Complete;
}

bool MyIAPManager::Grant(const Product& product, const std::string& transactionId) {
  IAPButtonDemo* b = PurchaseButtonFor(product.id);
  if (b == nullptr) return false;
  // The goods and the ledger's record of them land in one commit: a kill never grants twice.
  platform::FileAction action("purchase");
  b->ProcessPurchase(product);
  // Granted and saved, then on record, then the store hears "complete".
  SaveProfile(*loaded);
  ledger_.Add(transactionId);
  return true;
}

void MyIAPManager::RestoreThroughButton(const Product& item) {
  RefreshButtons();
  if (item.type == ProductType::Subscription) {
    if (ListButtonFor(subscriptionButtons, item.id) != nullptr) CheckSubscription(item);
  } else if (ListButtonFor(nonConsumeableButtons, item.id) != nullptr) {
    RestoreItem(item);
  }
}

void MyIAPManager::OnPurchaseFailed(const Product& product, platform::PurchaseFailureReason reason) {
  platform::Log("OnPurchaseFailed: FAIL. Product: '" + product.storeSpecificId +
                "', PurchaseFailureReason: " + std::string(platform::PurchaseFailureReasonName(reason)));
}

void MyIAPManager::OnPurchaseDeferred(const Product& product) { platform::Log("Purchase of " + product.id + " is deferred"); }

void MyIAPManager::Update() {
  if (Instance != this || !initializationComplete) return;
  RefreshButtons();
  if (reGranted_.size() < owned_.size()) ReGrantOwned();
  if (withdrawDue_) WithdrawNotOwned();
  if (!waiting_.empty()) DeliverWaiting();
}

void MyIAPManager::RefreshButtons() {
  subscriptionButtons.clear();
  nonConsumeableButtons.clear();
  for (IAPButtonDemo* b : IAPButtonDemo::Live()) {
    const Product* p = m_StoreController != nullptr ? m_StoreController->WithID(b->productId) : nullptr;
    if (p == nullptr) continue;
    if (p->type == ProductType::Subscription) subscriptionButtons.push_back(b);
    if (p->type == ProductType::NonConsumable) nonConsumeableButtons.push_back(b);
  }
}

void MyIAPManager::DeliverWaiting() {
  // The step is left out of the loop head because erase already returns the next entry.
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (PurchaseButtonFor(it->first) == nullptr) {
      ++it;
      continue;
    }
    // A copy, since erasing the entry destroys the product that Grant still needs.
    const Product product = it->second;
    it = waiting_.erase(it);
    const CheckedReceipt c = CheckReceipt(product.receipt, product.id, PublicKey());
    // The ledger is asked again because the same transaction may have been granted through
    // ProcessPurchase while this entry waited.
    if (c.valid && !ledger_.Contains(c.transactionId) && Grant(product, c.transactionId)) {
      platform::Log("ProcessPurchase: Complete. Product:" + product.id + " - " + product.transactionID);
    }
    // ProcessPurchase has already answered Pending for this product, so its completion has to be
    // reported by a separate call.
    if (return_complete && m_StoreController != nullptr) m_StoreController->ConfirmPendingPurchase(product.id);
  }
}

// The first match wins. When several buttons sell the same product, only one gets the event, so
// the goods are granted once.
IAPButtonDemo* MyIAPManager::PurchaseButtonFor(std::string_view productId) const {
  for (IAPButtonDemo* b : IAPButtonDemo::Live()) {
    if (b->productId == productId && b->buttonType == ButtonType::Purchase) return b;
  }
  return nullptr;
}

// Accepts a button of either type, unlike PurchaseButtonFor: a restore needs the button's events,
// not what its click does.
IAPButtonDemo* MyIAPManager::ListButtonFor(const std::vector<IAPButtonDemo*>& list, std::string_view productId) const {
  for (IAPButtonDemo* b : list) {
    if (b->productId == productId) return b;
  }
  return nullptr;
}

void MyIAPManager::UpgradeSubscription() {
  platform::Log("Starting upgrade...");
  if (m_StoreController != nullptr) m_StoreController->UpgradeSubscription(MONTHLY, YEARLY);
  platform::Log("Upgrade attempted");
}

// Closes by hand a purchase that was left Pending while return_complete was off.
void MyIAPManager::CompletePurchase() {
  if (!test_product || m_StoreController == nullptr) {
    platform::Log("Cannot complete purchase, product not initialized.");
    return;
  }
  m_StoreController->ConfirmPendingPurchase(test_product->id);
  platform::Log("Completed purchase with " + test_product->id);
}

void MyIAPManager::FetchProducts() {
  if (m_StoreController == nullptr) return;
  platform::ProductDefinition gold;
  gold.id = GOLD_50;
  gold.type = ProductType::Consumable;
  m_StoreController->FetchAdditionalProducts({gold}, [] { platform::Log("In fetch..."); }, {});
}

// Affects only what the store hears, in ProcessPurchase and DeliverWaiting. While it is off, goods
// are still granted and recorded.
void MyIAPManager::ToggleComplete() {
  return_complete = !return_complete;
  platform::Log(std::string("Complete = ") + (return_complete ? "True" : "False"));
}

void MyIAPManager::ChangeUser() {
  if (m_StoreExtensionProvider != nullptr) m_StoreExtensionProvider->SetObfuscatedAccountId("test2");
}

void MyIAPManager::ListProducts() {
  if (m_StoreController == nullptr) return;
  for (const Product& p : m_StoreController->AllProducts()) {
    if (p.hasReceipt()) platform::Log("Receipt found for Product = " + p.id);
  }
}
