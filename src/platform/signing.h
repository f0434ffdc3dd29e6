#pragma once
// Receipt signatures: a key pair made at run time, signatures of text under it, and their
// check, with the base64 text they travel in. Desktop builds sign with RSA (SHA-256,
// PKCS#1 v1.5, OpenSSL); the web build, which has no RSA, with HMAC-SHA-256 under a random
// secret that its "public key" text carries (good only for the simulated store of one page).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::signing {

std::string Base64Encode(std::string_view bytes);
// Base64 without line breaks; nullopt for anything else.
std::optional<std::string> Base64Decode(std::string_view text);

class Key {
 public:
  // A fresh key (a 2048-bit RSA key takes a tenth of a second or more).
  Key();
  ~Key();
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;

  // The public half as base64 text (what VerifySignature takes).
  std::string PublicText() const;
  // The signature of `data`, base64; empty on failure.
  std::string Sign(std::string_view data) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// True when `signatureBase64` is a valid signature of `data` under `publicKeyBase64`.
// Anything malformed is false.
bool VerifySignature(std::string_view publicKeyBase64, std::string_view data, std::string_view signatureBase64);

}  // namespace platform::signing
