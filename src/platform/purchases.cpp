#include "platform/purchases.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <utility>

#include "platform/json.h"
#include "platform/log.h"
#include "platform/signing.h"
#include "platform/sim/sim_purchases.h"

namespace platform {
namespace {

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
  return "Consumable";
}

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
  if (!s) s = std::make_unique<SimPurchases>(SimStoreSettings{});
  return *s;
}

std::unique_ptr<PurchaseService> SetPurchaseService(std::unique_ptr<PurchaseService> service) {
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
    PublicKeySource() = nullptr;
    PublicKey() = source();
  }
  return PublicKey();
}
void SetStorePublicKey(std::string key) {
  PublicKeySource() = nullptr;
  PublicKey() = std::move(key);
}
void SetStorePublicKeySource(std::function<std::string()> source) {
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
