#pragma once
// The membership snapshot: the lock state of every skin and background before a membership
// began, in "/VIPUnsub.txt" (MS-NRBF, a VIPUnsub object with the lists skinBeforeSubscribe and
// backgroundBeforeSubscribe, records as in the profile file).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/economy.h"

struct VIPUnsub {
  std::vector<ItemSkin> skinBeforeSubscribe;
  std::vector<Backgorund> backgroundBeforeSubscribe;

  static std::string FilePath();
  // Writes the file atomically; logs "File saved at  :  " + path.
  static bool Save(const VIPUnsub& vip);
  // None when the file does not exist or is not a snapshot (logged).
  static std::optional<VIPUnsub> Load();

  static std::optional<std::string> Encode(const VIPUnsub& vip, std::string* error = nullptr);
  // Strict and bounded, as the profile file's reader.
  static std::optional<VIPUnsub> Decode(std::string_view bytes, std::string* error = nullptr);
};
