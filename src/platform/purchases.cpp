#include "platform/purchases.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <utility>

#include "platform/json.h"
#include "platform/log.h"
#include "platform/main_loop.h"
#include "platform/signing.h"
#include "platform/unavailable.h"

namespace platform {
namespace {

// No store installed: it cannot be reached. Answers come on the main loop, as a store's do.
class UnavailableStore : public PurchaseService {
 public:
  ~UnavailableStore() override { state_->listener = nullptr; }
  void SetObfuscatedAccountId(std::string_view /*id*/) override {}
  void Initialize(StoreListener* listener, std::vector<ProductDefinition> /*products*/) override {
    notice_.Say();
    state_->listener = listener;
    PostToMainLoop([state = state_] {
      if (state->listener != nullptr) state->listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
    });
  }
  void Detach(StoreListener* listener) override {
    if (state_->listener == listener) state_->listener = nullptr;
  }
  bool IsInitialized() const override { return false; }
  const Product* WithID(std::string_view /*id*/) const override { return nullptr; }
  std::vector<Product> AllProducts() const override { return {}; }
  void InitiatePurchase(std::string_view productId) override {
    notice_.Say();
    Product product;
    product.id = std::string(productId);
    PostToMainLoop([state = state_, product = std::move(product)] {
      if (state->listener != nullptr) state->listener->OnPurchaseFailed(product, PurchaseFailureReason::PurchasingUnavailable);
    });
  }
  void ConfirmPendingPurchase(std::string_view /*productId*/) override {}
  void FetchAdditionalProducts(std::vector<ProductDefinition> /*products*/, std::function<void()> /*onSuccess*/,
                               std::function<void(InitializationFailureReason)> onFailure) override {
    notice_.Say();
    if (onFailure) PostToMainLoop([onFailure] { onFailure(InitializationFailureReason::PurchasingUnavailable); });
  }
  void RestoreTransactions(std::function<void(bool)> done) override {
    notice_.Say();
    if (done) PostToMainLoop([done] { done(false); });
  }
  void UpgradeSubscription(std::string_view /*oldProductId*/, std::string_view /*newProductId*/) override { notice_.Say(); }
  int64_t NowMs() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  }
  std::optional<SubscriptionInfo> GetSubscriptionInfo(std::string_view /*productId*/) const override { return std::nullopt; }

 private:
  struct State {
    StoreListener* listener = nullptr;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
  UnavailableNotice notice_{"Purchases: no store installed; the shop cannot be reached"};
};

std::unique_ptr<PurchaseService>& Installed() {
  static std::unique_ptr<PurchaseService> service;
  return service;
}

std::string& PublicKey() {
  static std::string key;
  return key;
}

}  // namespace

std::string_view ProductTypeName(ProductType type) {
  switch (type) {
    case ProductType::Consumable: return "Consumable";
    case ProductType::NonConsumable: return "NonConsumable";
    case ProductType::Subscription: return "Subscription";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "Consumable";
}

// The inverse of ProductTypeName, found by comparing names exactly, case included. A new product
// type has to be added to this list as well as to the switch above.
std::optional<ProductType> ProductTypeFromName(std::string_view name) {
  for (ProductType t : {ProductType::Consumable, ProductType::NonConsumable, ProductType::Subscription}) {
    if (ProductTypeName(t) == name) return t;
  }
  return std::nullopt;
}

std::string_view InitializationFailureReasonName(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
  }
  return "PurchasingUnavailable";
}

std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown: return "Unknown";
  }
  return "Unknown";
}

PurchaseService& Purchases() {
  auto& s = Installed();
  if (!s) s = std::make_unique<UnavailableStore>();
  return *s;
}

std::unique_ptr<PurchaseService> SetPurchaseService(std::unique_ptr<PurchaseService> service) {
  // The old service goes to the caller, who decides when it is destroyed. It is null when none was
  // installed or used before.
  std::unique_ptr<PurchaseService> old = std::move(Installed());
  Installed() = std::move(service);
  return old;
}

namespace {
std::function<std::string()>& PublicKeySource() {
  static std::function<std::string()> source;
  return source;
}
}  // namespace

const std::string& StorePublicKey() {
  if (std::function<std::string()> source = std::move(PublicKeySource())) {
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. Doing that
    // before the call means the source runs once, even if it reads the key itself.
    PublicKeySource() = nullptr;
    PublicKey() = source();
  }
  return PublicKey();
}
void SetStorePublicKey(std::string key) {
  // A source still waiting would otherwise overwrite this key at the next read.
  PublicKeySource() = nullptr;
  PublicKey() = std::move(key);
}
void SetStorePublicKeySource(std::function<std::string()> source) {
  // Drops the earlier key, so an empty source leaves no key rather than the old one.
  PublicKey().clear();
  PublicKeySource() = std::move(source);
}

bool VerifyStoreSignature(std::string_view publicKeyBase64, std::string_view data, std::string_view signatureBase64) {
  return signing::VerifySignature(publicKeyBase64, data, signatureBase64);
}

}  // namespace platform

namespace platform {

std::optional<SubscriptionInfo> ReadSubscriptionInfo(std::string_view receipt, int64_t nowMs) {
  std::optional<Json> r = ParseJson(receipt);
  if (!r || !r->is_object() || !r->contains("Payload") || !(*r)["Payload"].is_string()) return std::nullopt;
  std::optional<Json> payload = ParseJson((*r)["Payload"].get<std::string>());
  if (!payload || !payload->is_object() || !payload->contains("json") || !(*payload)["json"].is_string()) return std::nullopt;
  std::optional<Json> data = ParseJson((*payload)["json"].get<std::string>());
  if (!data || !data->is_object()) return std::nullopt;
  SubscriptionInfo info;
  // Whole milliseconds only: a fraction or a number past the int64 range does not convert.
  auto time = [&](const char* key, int64_t& into) {
    auto it = data->find(key);
    if (it == data->end()) return true;
    if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<uint64_t>() > INT64_MAX)) {
      LogWarning(std::string("Subscription receipt: ") + key + " is not a time in ms; no subscription information");
      return false;
    }
    into = it->get<int64_t>();
    return true;
  };
  if (auto it = data->find("productId"); it != data->end()) {
    if (!it->is_string()) return std::nullopt;
    info.productId = it->get<std::string>();
  }
  if (!time("purchaseTime", info.purchaseDateMs) || !time("expiryTime", info.expireDateMs)) return std::nullopt;
  info.isSubscribed = info.expireDateMs > nowMs;
  return info;
}

}  // namespace platform
