/*
 * Unwraps a store receipt layer by layer and accepts it only when the signed purchase data agrees
 * with the request. The receipt is JSON whose payload is itself JSON text, and that payload
 * carries the purchase data as a third JSON text beside its signature. The first failed test ends
 * the check with a reason.
 */
#include "purchases/receipt_check.h"

#include <optional>

#include "platform/json.h"
#include "platform/purchases.h"

namespace {

constexpr platform::JsonLimits kReceiptLimits{.maxBytes = 64 * 1024, .maxObjectKeys = 32, .maxDepth = 4};

std::optional<platform::Json> Object(std::string_view text) {
  std::optional<platform::Json> j = platform::ParseJson(text, nullptr, kReceiptLimits);
  if (!j || !j->is_object()) return std::nullopt;
  return j;
}

// A missing key and a value of another type both give an empty string, so callers have one case to
// test.
std::string TextOf(const platform::Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int64_t NumberOf(const platform::Json& j, const char* key, int64_t fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number_integer() ? it->get<int64_t>() : fallback;
}

}  // namespace

CheckedReceipt CheckReceipt(std::string_view receipt, std::string_view productId, std::string_view publicKey) {
  CheckedReceipt c;
  auto refuse = [&](const char* why) {
    c.valid = false;
    c.reason = why;
    return c;
  };
  std::optional<platform::Json> r = Object(receipt);
  if (!r) return refuse("not a receipt");
  std::optional<platform::Json> payload = Object(TextOf(*r, "Payload"));
  if (!payload) return refuse("no payload");
  const std::string data = TextOf(*payload, "json");
  const std::string signature = TextOf(*payload, "signature");
  if (publicKey.empty()) return refuse("no store public key set");
  // The signature covers the exact characters of this string, so it is verified before the string
  // is parsed.
  if (data.empty() || !platform::VerifyStoreSignature(publicKey, data, signature)) return refuse("signature invalid");
  std::optional<platform::Json> purchase = Object(data);
  if (!purchase) return refuse("purchase data unreadable");
  c.transactionId = TextOf(*purchase, "orderId");
  c.productId = TextOf(*purchase, "productId");
  c.purchaseMs = NumberOf(*purchase, "purchaseTime", 0);
  c.expiryMs = NumberOf(*purchase, "expiryTime", 0);
  if (c.transactionId.empty() || c.transactionId.size() > 128) return refuse("no transaction id");
  // The outer id lies outside the signed data, so it must equal the signed order id.
  if (c.transactionId != TextOf(*r, "TransactionID")) return refuse("transaction id differs");
  if (c.productId != productId) return refuse("receipt of another product");
  // A missing or non-integer state becomes -1 and is refused.
  if (NumberOf(*purchase, "purchaseState", -1) != 0) return refuse("not in the purchased state");
  c.valid = true;
  return c;
}
