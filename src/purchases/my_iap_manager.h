#pragma once
// The game's one connection to the purchase service, and the store buttons that sell or restore
// one product each.
//
// Every purchase is routed by its product id to the purchase button of that product in the live
// scene; until one is there (a purchase delivered at start, on the splash screen) the store is
// answered pending and the purchase waits. Before anything is granted the receipt is checked
// (signature under the store's public key, product id, purchase state) and the transaction looked
// up in the grant ledger, so that a re-delivered or replayed transaction grants once. The goods are
// granted and saved before the store hears "complete".
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flow/scene_context.h"
#include "platform/purchases.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "purchases/grant_ledger.h"
#include "purchases/receipt_check.h"

// A list of handlers of one notification.
template <class... Args>
class Notification {
 public:
  void AddListener(std::function<void(Args...)> fn) { listeners_.push_back(std::move(fn)); }
  void Invoke(Args... args) const {
    for (const auto& fn : listeners_) fn(args...);
  }
  size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<std::function<void(Args...)>> listeners_;
};

enum class ButtonType { Purchase = 0, Restore = 1 };

class IAPButtonDemo : public platform::Component {
 public:
  std::string productId;
  ButtonType buttonType = ButtonType::Purchase;
  bool consumePurchase = true;
  Notification<const platform::Product&> onPurchaseComplete;
  Notification<const platform::Product&, platform::PurchaseFailureReason> onPurchaseFailed;
  Notification<const platform::Product&> onPurchaseRestore;
  Notification<const platform::Product&> onUnsubscibe;
  platform::Text* titleText = nullptr;
  platform::Text* descriptionText = nullptr;
  platform::Text* priceText = nullptr;
  bool textUpdated = false;
  // The run's purchase manager and analytics (handed over when the scene is built).
  RunManagers run;

  IAPButtonDemo();
  ~IAPButtonDemo() override;
  IAPButtonDemo(const IAPButtonDemo&) = delete;
  IAPButtonDemo& operator=(const IAPButtonDemo&) = delete;
  void Start() override;
  void Update() override;

  // Every store button in existence, shown or not (a hidden page's buttons sell too).
  static const std::vector<IAPButtonDemo*>& Live();

  // A purchase-type tap.
  void PurchaseProduct();
  // A restore-type tap: the store's restore of owned products.
  void Restore();
  void ProcessPurchase(const platform::Product& e);
  void Restore(const platform::Product& p);
  void Unsubscribe(const platform::Product& p);
  void OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason reason);

 private:
  bool tried_ = false;
};

class MyIAPManager : public platform::Component, public platform::StoreListener {
 public:
  static inline MyIAPManager* Instance = nullptr;
  static inline platform::PurchaseService* m_StoreController = nullptr;
  static inline platform::PurchaseService* m_StoreExtensionProvider = nullptr;
  static inline std::optional<platform::Product> test_product;
  static constexpr const char* GOLD_50 = "gold50";
  static constexpr const char* MONTHLY = "sub_monthly";
  static constexpr const char* YEARLY = "sub_yearly";

  bool initializationComplete = false;
  // The managers it reports to (handed over where they are made) and the loaded game scene
  // (attached by the scene's build): its wallet is what a withdrawal takes back from.
  RunManagers run;
  LoadedScene loaded;
  // The live scene's buttons of subscriptions and of non-consumables (filled as they come).
  std::vector<IAPButtonDemo*> subscriptionButtons;
  std::vector<IAPButtonDemo*> nonConsumeableButtons;
  // Answer complete (true) or pending (false) to the store for each purchase.
  bool return_complete = true;
  // The store's public key: a setting (StorePublicKey()), never a value in the code.
  std::string _publicKey;
  // `_publicKey`, or the setting when it is not set (read at the receipt check, not at start).
  const std::string& PublicKey() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void BuyProduct(std::string_view productId) { BuyProductID(productId); }
  void BuyProductID(std::string_view productId);
  const platform::Product* GetProduct(std::string_view productID) const;
  void CheckSubscription(const platform::Product& item);
  void RestoreItem(const platform::Product& item);
  void MyInitialize() { InitializePurchasing(); }
  void InitializePurchasing();

  // Maintenance operations, for debug controls.
  void UpgradeSubscription();
  void CompletePurchase();
  void FetchProducts();
  void ToggleComplete();
  void ChangeUser();
  void ListProducts();

  // True when a product whose id contains `idPart` is owned with a valid receipt (and, for a
  // subscription, current by the store's subscription information).
  bool OwnsProduct(std::string_view idPart) const;
  // Whether a subscription is current: the store's answer, never the local clock.
  bool SubscriptionCurrent(const platform::Product& item) const;

  // The RESTORE PURCHASES button (stores that need one): one restore at a time; `done` gets
  // what it restored ("Restored: ..." or "Nothing to restore").
  void RestorePurchases(std::function<void(const std::string&)> done);
  bool restoring() const { return restoring_; }
  // A restore-type store button: the store's restore; what it restores comes through ProcessPurchase.
  void RestoreTransactions();

  // The store listener.
  void OnInitialized() override;
  void OnInitializeFailed(platform::InitializationFailureReason reason) override;
  platform::PurchaseProcessingResult ProcessPurchase(const platform::Product& product) override;
  void OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason reason) override;
  void OnPurchaseDeferred(const platform::Product& product) override;

  // The purchases waiting for their product's button (for tests and the runner).
  size_t waitingPurchases() const { return waiting_.size(); }

 private:
  IAPButtonDemo* PurchaseButtonFor(std::string_view productId) const;
  IAPButtonDemo* ListButtonFor(const std::vector<IAPButtonDemo*>& list, std::string_view productId) const;
  // The button of `item` in `list` when it has one and the receipt checks out (`checked`);
  // otherwise null, with the reason logged.
  IAPButtonDemo* RestorableButton(const std::vector<IAPButtonDemo*>& list, const char* kind, const platform::Product& item,
                                  CheckedReceipt& checked) const;
  // Grants a checked purchase through its button, records it, saves; false when no button.
  bool Grant(const platform::Product& product, const std::string& transactionId);
  void ReGrantOwned();
  // The owned pass: what the store reports owned, from its product list.
  void TakeOwned();
  // Takes back what the store no longer reports owned (refunded, revoked, gone from the
  // catalogue): the membership and remove-ads, as a lapse does. Once the scene's buttons are up.
  void WithdrawNotOwned();
  // A non-consumable or subscription re-delivered (restored): granted through its restore path.
  void RestoreThroughButton(const platform::Product& item);
  // The button lists from the live buttons; purchases and re-grants waiting for their button.
  void RefreshButtons();
  void DeliverWaiting();

  std::map<std::string, platform::Product> waiting_;  // by product id
  std::vector<platform::Product> owned_;              // reported owned at initialisation
  std::vector<std::string> reGranted_;                // this run
  grant_ledger::GrantLedger ledger_;
  bool withdrawDue_ = false;  // the owned pass ran; withdrawals wait for the scene
  bool restoring_ = false;
};
