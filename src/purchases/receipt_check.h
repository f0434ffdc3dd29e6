#pragma once
// Checking a store receipt before anything is granted: the signature of its purchase data under
// the store's public key, the product it names, and its purchase state.
#include <cstdint>
#include <string>
#include <string_view>

struct CheckedReceipt {
  bool valid = false;
  std::string reason;         // why not, when not valid
  std::string transactionId;  // the purchase data's order id
  std::string productId;
  int64_t purchaseMs = 0;
  int64_t expiryMs = 0;  // subscriptions; 0 when the data holds none
};

CheckedReceipt CheckReceipt(std::string_view receipt, std::string_view productId, std::string_view publicKey);
