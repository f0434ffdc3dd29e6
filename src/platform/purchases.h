#pragma once
// The in-app purchase service, as the game uses it: a catalogue of products with their store
// metadata, initialisation with a listener, purchases answered complete or pending, pending
// purchases confirmed later, restores, receipts and subscription information, deferred
// purchases. The program installs the service it uses (a simulator, platform/sim, in every
// program today); with none installed the shop cannot be reached.
//
// Receipts have the store's shape: {"Store", "TransactionID", "Payload"}, the payload itself a
// JSON text {"json": purchase data, "signature": base64 RSA signature of that data}. The
// purchase data holds "orderId", "productId", "purchaseTime" and "purchaseState" (0 purchased),
// and for subscriptions "autoRenewing" (Google's form); receipts written by older simulators
// carry "expiryTime" (milliseconds since 1970, UTC) instead. "Store" is "GooglePlay" or
// "AppleAppStore". Whether a subscription is current is the store's answer
// (GetSubscriptionInfo), never a field of the receipt read against the local clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ProductType { Consumable, NonConsumable, Subscription };
std::string_view ProductTypeName(ProductType type);
std::optional<ProductType> ProductTypeFromName(std::string_view name);

struct ProductPayout {
  std::string type;     // "Currency", "Item", ...
  std::string subtype;  // "gems", "hint", ...
  double quantity = 0;
  std::string data;
};

// One entry of the game's catalogue asset.
struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
  std::vector<std::pair<std::string, std::string>> storeIds;  // (store, id at that store)
  std::vector<ProductPayout> payouts;
  // The store's metadata of the product (what a real store's console holds).
  std::string title;
  std::string description;
  std::string priceText;  // localised, e.g. "$1.99"
  std::string isoCurrencyCode;
  double price = 0;
};

struct ProductMetadata {
  std::string localizedTitle;
  std::string localizedDescription;
  std::string localizedPriceString;
  std::string isoCurrencyCode;
  double localizedPrice = 0;
};

struct Product {
  std::string id;
  std::string storeSpecificId;
  ProductType type = ProductType::Consumable;
  ProductMetadata metadata;
  bool availableToPurchase = false;
  std::string transactionID;  // of the receipt held, if any
  std::string receipt;        // empty: none
  bool hasReceipt() const { return !receipt.empty(); }
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown
};
std::string_view InitializationFailureReasonName(InitializationFailureReason reason);
std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason);

enum class PurchaseProcessingResult { Complete, Pending };

// What the service tells the game. Called on the main loop.
class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitialized() = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
  // The deferred-purchase listener of the Android store.
  virtual void OnPurchaseDeferred(const Product& product) = 0;
};

// Subscription information: the store's record of a subscription (GetSubscriptionInfo), or
// what a receipt holds (ReadSubscriptionInfo).
struct SubscriptionInfo {
  std::string productId;
  int64_t purchaseDateMs = 0;
  int64_t expireDateMs = 0;
  bool isSubscribed = false;    // not expired at the store's current time
  bool isAutoRenewing = false;  // renews at its expiry
  bool isCancelled = false;     // the player turned renewing off (it runs to its expiry)
  bool fromStore = false;       // the store's own record, not read from the receipt
};

// The subscription information of a receipt (none when it holds no readable purchase data);
// subscribed when its expiry is after `nowMs`.
std::optional<SubscriptionInfo> ReadSubscriptionInfo(std::string_view receipt, int64_t nowMs);

class PurchaseService {
 public:
  virtual ~PurchaseService() = default;
  virtual void SetObfuscatedAccountId(std::string_view id) = 0;
  // Initialises with the catalogue; the answer comes through `listener` (which must outlive the
  // service's use of it, or be replaced by the next Initialize / cleared by Detach).
  virtual void Initialize(StoreListener* listener, std::vector<ProductDefinition> products) = 0;
  virtual void Detach(StoreListener* listener) = 0;
  virtual bool IsInitialized() const = 0;
  virtual const Product* WithID(std::string_view id) const = 0;
  virtual std::vector<Product> AllProducts() const = 0;
  virtual void InitiatePurchase(std::string_view productId) = 0;
  virtual void ConfirmPendingPurchase(std::string_view productId) = 0;
  virtual void FetchAdditionalProducts(std::vector<ProductDefinition> products, std::function<void()> onSuccess,
                                       std::function<void(InitializationFailureReason)> onFailure) = 0;
  // Restores the store's owned products: each comes through ProcessPurchase again.
  virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
  virtual void UpgradeSubscription(std::string_view oldProductId, std::string_view newProductId) = 0;
  // The service's current time, milliseconds since 1970 (UTC): the store's clock, which the
  // device's clock does not move.
  virtual int64_t NowMs() const = 0;
  // The store's subscription information of an owned subscription (none when the product is
  // not a subscription the store reports owned).
  virtual std::optional<SubscriptionInfo> GetSubscriptionInfo(std::string_view productId) const = 0;
  // Stores where owned products come back only when the player asks (Apple's) need a restore
  // button.
  virtual bool NeedsRestoreButton() const { return false; }
};

// The game's catalogue asset (assets/store/IAPProductCatalog.json): every valid product.
std::vector<ProductDefinition> DefaultProductCatalog();

// The installed service. Until the program installs one it is unavailable: initialisation fails
// with PurchasingUnavailable, there are no products, restores fail (said once in the log).
PurchaseService& Purchases();
// Installs `service` (nullptr: none, unavailable); returns the previous one.
std::unique_ptr<PurchaseService> SetPurchaseService(std::unique_ptr<PurchaseService> service);

// The store's public key (base64 DER, as store consoles show it): a setting, never a value in
// the code. The simulator sets its run's key here when installed. A key source is asked once,
// on the first read, so a key still being made holds up only the first receipt check.
const std::string& StorePublicKey();
void SetStorePublicKey(std::string key);
void SetStorePublicKeySource(std::function<std::string()> source);

// True when `signatureBase64` is a valid RSA signature (SHA-256, PKCS#1 v1.5) of `data` under
// `publicKeyBase64`. Anything malformed is false.
bool VerifyStoreSignature(std::string_view publicKeyBase64, std::string_view data, std::string_view signatureBase64);

}  // namespace platform
