#pragma once
// A simulated store. It reads the product catalogue from the game's catalogue asset, answers each
// purchase with the outcome its settings give, signs receipts with an RSA key made for the run
// (its public key becomes StorePublicKey()), reports owned products at initialisation, and keeps
// the transactions not yet answered complete in a ledger in the data folder ("SimStore.json"),
// delivering them again at the next start as a real store does.
//
// Settings (the "store" section of services.json, or --sim-store KEY=VALUE):
//   outcome            success | cancelled | declined | unavailable | duplicate |
//                      deferred_approve | deferred_decline | pending | signature_invalid |
//                      unknown (every purchase)
//   outcome.PRODUCT    the same for one product
//   init_failure       PurchasingUnavailable | NoProductsAvailable | AppNotKnown
//   owned              "PRODUCT[@PURCHASE_ISO[@EXPIRY_ISO]],..." reported owned at start
//   deferred_seconds   when a deferred purchase is settled (real time, default 1)
//   tamper             forge | alter | other_product | replay | not_purchased: the receipt of
//                      the next purchase (replay: the product's last receipt, kept in the
//                      ledger across runs; armed until there is one)
//   refund, revoke     "PRODUCT,...": the store takes these back at start (no longer owned)
//   vanish             "PRODUCT,...": gone from the store's catalogue
//   cancel             "PRODUCT,...": subscriptions whose renewing the player turned off
//   store              GooglePlay | AppleAppStore: the receipts' store (Apple's needs a
//                      restore button)
//   store_clock        ISO-8601: the store's clock starts there (default: the system clock); the
//                      game's clock (--clock, advance-clock) never moves it
//   lose_answer        true: the answer to a purchase never reaches the store (the app was
//                      killed before it answered), so it comes again at the next start
//   confirm            true: each purchase waits for the player on the confirmation card
//   catalogue          the catalogue asset's path (default: the shipped one)
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"
#include "platform/purchases.h"

namespace platform {

struct SimOwnedProduct {
  std::string productId;
  int64_t purchaseMs = 0;
  int64_t expiryMs = 0;  // subscriptions; 0: none
};

struct SimStoreSettings {
  std::string outcome = "success";
  std::map<std::string, std::string> outcomes;  // by product id
  std::string initFailure;                      // empty: initialisation succeeds
  std::vector<SimOwnedProduct> owned;
  double deferredSeconds = 1.0;
  std::string tamper;
  bool loseAnswer = false;
  bool confirm = false;
  std::string cataloguePath;  // empty: DefaultStoreCataloguePath()
  std::vector<std::string> refund, revoke, vanish, cancel;
  std::string store = "GooglePlay";
  int64_t storeClockMs = 0;  // 0: the system clock
};

// Applies one KEY=VALUE setting; false (with the reason) for an unknown key or a bad value.
bool ApplySimStoreSetting(SimStoreSettings& settings, std::string_view key, std::string_view value, std::string* error);
// The settings of a JSON object of KEY: VALUE (values as text, numbers or bools); bad entries
// are logged and skipped.
void ApplySimStoreSettings(SimStoreSettings& settings, const Json& section);

// The shipped catalogue asset.
std::string DefaultStoreCataloguePath();
// The products of a catalogue asset's text; bad entries are logged and skipped.
std::vector<ProductDefinition> ParseStoreCatalogue(std::string_view text);

// What the confirmation card is shown with; `answer(true)` buys, `answer(false)` cancels. The
// game's front end installs one; without it every purchase goes straight on.
using PurchaseConfirmation = std::function<void(const Product& product, std::function<void(bool)> answer)>;
void SetPurchaseConfirmation(PurchaseConfirmation show);

// A pending transaction of the ledger.
struct SimTransaction {
  std::string transactionId;
  std::string productId;
  int64_t purchaseMs = 0;
  int64_t expiryMs = 0;
  bool deferred = false;
  bool autoRenewing = false;  // subscriptions: renewed at expiry while not cancelled
  bool cancelled = false;
};
struct SimLedger {
  std::vector<SimTransaction> pending;
  std::vector<SimTransaction> owned;  // non-consumables and subscriptions bought
  int64_t nextNumber = 1;
  std::map<std::string, std::string> lastReceipts;  // product id -> its latest receipt
};
// Strict, bounded: nullopt (with the reason) for anything but a ledger this simulator wrote.
std::optional<SimLedger> ParseSimLedger(std::string_view text, std::string* error = nullptr);
std::string SimLedgerText(const SimLedger& ledger);

class SimPurchases : public PurchaseService {
 public:
  explicit SimPurchases(SimStoreSettings settings);
  ~SimPurchases() override;

  void SetObfuscatedAccountId(std::string_view id) override { accountId_ = id; }
  void Initialize(StoreListener* listener, std::vector<ProductDefinition> products) override;
  void Detach(StoreListener* listener) override;
  bool IsInitialized() const override { return initialized_; }
  const Product* WithID(std::string_view id) const override;
  std::vector<Product> AllProducts() const override { return products_; }
  void InitiatePurchase(std::string_view productId) override;
  void ConfirmPendingPurchase(std::string_view productId) override;
  void FetchAdditionalProducts(std::vector<ProductDefinition> products, std::function<void()> onSuccess,
                               std::function<void(InitializationFailureReason)> onFailure) override;
  void RestoreTransactions(std::function<void(bool)> done) override;
  void UpgradeSubscription(std::string_view oldProductId, std::string_view newProductId) override;
  int64_t NowMs() const override;
  std::optional<SubscriptionInfo> GetSubscriptionInfo(std::string_view productId) const override;
  bool NeedsRestoreButton() const override { return settings_.store == "AppleAppStore"; }

  // The store takes a product back (a refund, or a revoked family share): it is no longer
  // owned; the game hears of it at its next start or restore.
  void Refund(std::string_view productId);

  const SimStoreSettings& settings() const { return settings_; }
  SimStoreSettings& settings() { return settings_; }
  const SimLedger& ledger() const { return ledger_; }
  const std::string& accountId() const { return accountId_; }

  // The receipt of a transaction, signed with the run's key (tests build their own with it).
  std::string MakeReceipt(const SimTransaction& t, std::string_view receiptProductId, bool forge) const;

 private:
  struct Alive;
  Product* Find(std::string_view id);
  void AddProducts(const std::vector<ProductDefinition>& defs);
  void Go(const std::string& productId);
  void Charge(const std::string& productId, bool deferred);
  void Deliver(SimTransaction t, bool fresh);
  const SimTransaction* OwnedRecord(std::string_view productId) const;
  void SettleDeferred(const std::string& transactionId, bool approve);
  void SaveLedger();
  void Later(std::function<void()> fn);

  SimStoreSettings settings_;
  StoreListener* listener_ = nullptr;
  bool initialized_ = false;
  std::vector<Product> products_;
  SimLedger ledger_;
  std::vector<SimTransaction> reported_;  // owned by the settings (another device's purchases)
  int64_t clockStartMs_ = 0;              // the system clock when the store clock was set
  std::string accountId_;
  std::shared_ptr<Alive> alive_;
};

// The installed service when it is the simulator, else nullptr.
SimPurchases* SimStore();

}  // namespace platform
