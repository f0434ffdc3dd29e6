/*
 * Keeps the granted transaction ids as a list, oldest first, in memory and in a small JSON file.
 * Load replaces the list with what Parse accepts, and Add appends one id and rewrites the whole
 * file through Text. Load has to run before the first Add: an Add on an unloaded list would write
 * a file holding the new id alone.
 */
#include "purchases/grant_ledger.h"

#include <algorithm>
#include <unordered_set>

#include "platform/data_folder.h"
#include "platform/json.h"
#include "platform/log.h"

namespace grant_ledger {

std::optional<std::vector<std::string>> Parse(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<std::vector<std::string>> {
    if (error != nullptr) *error = std::move(why);
    return std::nullopt;
  };
  if (text.size() > kMaxFileBytes) return fail("too large");
  std::string why;
  std::optional<platform::Json> j =
      platform::ParseJson(text, &why, platform::JsonLimits{.maxBytes = kMaxFileBytes, .maxObjectKeys = 4, .maxDepth = 3});
  if (!j) return fail(why);
  if (!j->is_object() || j->size() != 1 || !j->contains("granted")) return fail("not {\"granted\": [...]}");
  const platform::Json& list = (*j)["granted"];
  if (!list.is_array()) return fail("granted is not a list");
  if (list.size() > kMaxEntries) return fail("too many entries");
  std::vector<std::string> ids;
  std::unordered_set<std::string> seen;
  for (const platform::Json& e : list) {
    if (!e.is_string()) return fail("an entry is not a text");
    std::string id = e.get<std::string>();
    // Space (32) and DEL (127) are both outside the range; a byte above 127 fails too, whether
    // char is signed or not.
    const bool printable = std::all_of(id.begin(), id.end(), [](char c) { return c > 32 && c < 127; });
    if (id.empty() || id.size() > kMaxIdBytes || !printable) return fail("an entry is not a transaction id");
    if (!seen.insert(id).second) return fail("a transaction id twice");
    ids.push_back(std::move(id));
  }
  return ids;
}

std::string Text(const std::vector<std::string>& ids) {
  platform::Json j = platform::Json::object();
  j["granted"] = ids;
  return platform::DumpJson(j);
}

std::string GrantLedger::FilePath() { return platform::PersistentDataPath() + "/PurchaseLedger.json"; }

void GrantLedger::Load() {
  // Cleared first, so that each early return below leaves an empty ledger.
  ids_.clear();
  const std::string path = FilePath();
  if (!platform::FileExists(path)) return;
  std::string error;
  std::optional<std::string> text = platform::ReadWholeFile(path, kMaxFileBytes, &error);
  std::optional<std::vector<std::string>> ids = text ? Parse(*text, &error) : std::nullopt;
  if (!ids) {
    platform::LogWarning("Purchase ledger not read (" + error + "); moved aside");
    // The next Add writes to this same path and would replace the unreadable content.
    platform::MoveAside(path, ".bad");
    return;
  }
  ids_ = std::move(*ids);
}

bool GrantLedger::Contains(std::string_view transactionId) const {
  return std::find(ids_.begin(), ids_.end(), transactionId) != ids_.end();
}

bool GrantLedger::Add(std::string_view transactionId) {
  if (Contains(transactionId)) return true;
  // The oldest ids go first once the ledger is full; a store re-delivers only recent ones.
  if (ids_.size() >= kMaxEntries) ids_.erase(ids_.begin());
  // At 10000 entries one was just dropped, so the count is 10000 again, the most Parse accepts.
  // The id stays in memory even when the write below fails.
  ids_.emplace_back(transactionId);
  if (platform::WriteFileAtomic(FilePath(), Text(ids_))) return true;
  platform::LogWarning("Purchase ledger not written: " + FilePath());
  return false;
}

}  // namespace grant_ledger
