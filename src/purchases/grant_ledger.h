#pragma once
// The transactions whose goods have been granted, in "/PurchaseLedger.json": a store may deliver
// a transaction again (after a kill before it heard "complete", or a replayed receipt), and the
// ledger makes that a no-op. Written atomically after each grant.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grant_ledger {

inline constexpr size_t kMaxEntries = 10000;
inline constexpr size_t kMaxIdBytes = 128;
inline constexpr size_t kMaxFileBytes = 2 * 1024 * 1024;

// Strict and bounded: {"granted": [transaction ids]}, each id 1 .. kMaxIdBytes printable ASCII,
// no duplicates, at most kMaxEntries. nullopt (with the reason) for anything else.
std::optional<std::vector<std::string>> Parse(std::string_view text, std::string* error = nullptr);
std::string Text(const std::vector<std::string>& ids);

class GrantLedger {
 public:
  // Reads the file; a broken one is moved aside (logged) and the ledger starts empty.
  void Load();
  bool Contains(std::string_view transactionId) const;
  // Records the id and writes the file; false (logged) when the write failed.
  bool Add(std::string_view transactionId);
  static std::string FilePath();

 private:
  std::vector<std::string> ids_;
};

}  // namespace grant_ledger
