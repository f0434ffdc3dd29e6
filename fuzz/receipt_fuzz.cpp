// Fuzz target of the store receipt readers: the check before anything is granted and the
// subscription information. The input is taken both as a whole receipt and as the purchase data
// of a receipt signed with a key of this target, so the check reads past the signature. A receipt
// passes only for the product asked, with its transaction id, in the purchased state.
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/json.h"
#include "platform/purchases.h"
#include "purchases/receipt_check.h"

namespace {

std::string Base64(const unsigned char* bytes, size_t size) {
  std::string out(4 * ((size + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes, static_cast<int>(size));
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

// A small key: signing runs once an input.
struct Signer {
  EVP_PKEY* key = EVP_RSA_gen(1024);
  std::string publicKey;
  Signer() {
    unsigned char* der = nullptr;
    const int n = i2d_PUBKEY(key, &der);
    if (n > 0) publicKey = Base64(der, static_cast<size_t>(n));
    OPENSSL_free(der);
  }
  std::string Sign(std::string_view data) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    size_t len = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &len, bytes, data.size()) != 1) {
      return {};
    }
    std::string sig(len, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &len, bytes, data.size()) != 1) return {};
    return Base64(reinterpret_cast<const unsigned char*>(sig.data()), len);
  }
};

constexpr std::string_view kProduct = "gems_100";

void Check(std::string_view receipt, const std::string& publicKey) {
  const CheckedReceipt c = CheckReceipt(receipt, kProduct, publicKey);
  if (c.valid) {
    FUZZ_CHECK(c.productId == kProduct);
    FUZZ_CHECK(!c.transactionId.empty() && c.transactionId.size() <= 128);
  } else {
    FUZZ_CHECK(!c.reason.empty());
  }
  if (auto info = platform::ReadSubscriptionInfo(receipt, 1'700'000'000'000)) {
    FUZZ_CHECK(info->isSubscribed == (info->expireDateMs > 1'700'000'000'000));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Signer signer;
  QuietLogs();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(text, signer.publicKey);

  // The input as the signed purchase data, under the transaction id it names. Signing is the
  // slow part: data that is no JSON object stops the check right after the signature anyway.
  const auto j = platform::ParseJson(text);
  if (!j || !j->is_object()) return 0;
  std::string transactionId;
  if (j->contains("orderId") && (*j)["orderId"].is_string()) transactionId = (*j)["orderId"].get<std::string>();
  const platform::Json payload = {{"json", std::string(text)}, {"signature", signer.Sign(text)}};
  const platform::Json receipt = {
      {"Store", "GooglePlay"}, {"TransactionID", transactionId}, {"Payload", platform::DumpJson(payload)}};
  Check(platform::DumpJson(receipt), signer.publicKey);
  return 0;
}
