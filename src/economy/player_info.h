#pragma once
// The player's profile: the skin and background in use and the economy, with its file
// "/PlayerInfo.txt" in the persistent data folder (MS-NRBF, see player_info_file.h).
#include <memory>
#include <string>
#include <vector>

#include "economy/economy.h"

struct PlayerInfo {
  // The skin in use; once chosen it is the very record of the chosen entry of `skins`.
  std::shared_ptr<ItemSkin> activeItemSkin;
  // The background in use; likewise an entry of `backgrounds` once chosen.
  std::shared_ptr<Backgorund> activeBackGround;
  GameEconomy economy;

  PlayerInfo() = default;
  // Copies are deep: the copy's active skin and background are its own list entries when the
  // source's were entries of its lists.
  PlayerInfo(const PlayerInfo& other);
  PlayerInfo& operator=(const PlayerInfo& other);
  PlayerInfo(PlayerInfo&&) noexcept = default;
  PlayerInfo& operator=(PlayerInfo&&) noexcept = default;

  // GetCurrency of the economy with gems, keys, spins (nullptr when the entry is missing).
  Currency* GetGems() { return economy.GetCurrency(CurrencyType::gems); }
  Currency* GetKeys() { return economy.GetCurrency(CurrencyType::keys); }
  Currency* GetSpins() { return economy.GetCurrency(CurrencyType::spins); }
  const Currency* GetGems() const { return economy.GetCurrency(CurrencyType::gems); }
  const Currency* GetKeys() const { return economy.GetCurrency(CurrencyType::keys); }
  const Currency* GetSpins() const { return economy.GetCurrency(CurrencyType::spins); }

  // A new list of the skins (backgrounds) whose isLocked equals getLocked, in list order; the
  // entries are the profile's own records.
  std::vector<std::shared_ptr<ItemSkin>> GetLockedSkins(bool getLocked) const;
  std::vector<std::shared_ptr<Backgorund>> GetLockedBackground(bool getLocked) const;

  // The active skin (background) becomes the first entry of that type (nullptr if none).
  void SetActiveItemSkin(ShapeType type) { activeItemSkin = economy.commodities.GetItemSkin(type); }
  void SetActiveBackGround(BackgroundType type) { activeBackGround = economy.commodities.GetBackground(type); }
  std::shared_ptr<ItemSkin> GetActiveItemSkin() const { return activeItemSkin; }
  std::shared_ptr<Backgorund> GetActiveBackGround() const { return activeBackGround; }

  // Writes the profile file atomically (a crash leaves the old file or the new one) and logs
  // "File saved at  :  " + path. False, with a log line, when it could not be written.
  static bool Save(const PlayerInfo& playerInfo);
  // Progress made or currency changed: the profile and the preference store reach the disk now,
  // committed together (one platform::FileAction, or the action the caller has open), so a kill
  // at any moment leaves both before or both after. The one call for every place that stores
  // progress or currency.
  static bool SaveProgress(const PlayerInfo& playerInfo);
  // The same, the profile file left as it is when it already holds this profile byte for byte
  // (the preferences are saved all the same).
  static bool SaveProgressIfChanged(const PlayerInfo& playerInfo);
  // Save, skipped when the file already holds this profile byte for byte. True when the file
  // holds it afterwards.
  static bool SaveIfChanged(const PlayerInfo& playerInfo);
  // True when the profile file holds exactly what Save would write for this profile.
  static bool FileHolds(const PlayerInfo& playerInfo);

  // Reads the profile file. Without a file, saves `initial` and returns it. A file that cannot be
  // read is logged and kept beside it (see MoveAside: "PlayerInfo.txt.bad"), and `initial` is
  // saved and returned in its place. Entries missing from a readable file (a currency, booster,
  // skin or background type) are added from `initial`, with a log line.
  // A profile that could not be saved is kept in memory: Load returns it (saving it again)
  // rather than the older file, so nothing earned meanwhile is lost.
  static PlayerInfo Load(const PlayerInfo& initial);
  // The same with InitialPlayerInfo().
  static PlayerInfo Load();
  // Drops the profile kept in memory after a failed save (a new game world).
  static void ForgetUnsaved();

  // The profile file: the persistent data folder followed by "/PlayerInfo.txt".
  static std::string FilePath();
};

// The profile of a new player: 200 gems (of 99999), no keys (of 3), one spin (of 99), three of
// each booster (of 999), every skin and background in enumeration order, the first skin
// (CIRCLE) and the first background (BG1) owned and active, all others locked.
PlayerInfo InitialPlayerInfo();
