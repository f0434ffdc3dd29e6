#include "economy/player_info.h"

#include "platform/prefs.h"

#include <mutex>
#include <optional>

#include "economy/player_info_file.h"
#include "platform/data_folder.h"
#include "platform/log.h"

namespace {

// The entry of `to` at the position `active` has in `from`; a record outside the list is copied.
template <class T>
std::shared_ptr<T> Remap(const std::shared_ptr<T>& active, const std::vector<std::shared_ptr<T>>& from,
                         const std::vector<std::shared_ptr<T>>& to) {
  if (!active) return nullptr;
  // The copied list keeps the order and length of its source, so a position identifies the record:
  // if the active one is from[2], the result is to[2]. Keeping the old pointer would tie the copy
  // to the source's record.
  for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
    if (from[i] == active) return to[i];
  }
  return std::make_shared<T>(*active);
}

// Passing true selects the locked entries and false the owned ones. The result shares its records
// with the list, so unlocking one through it changes the profile itself.
template <class T>
std::vector<std::shared_ptr<T>> WithLockState(const std::vector<std::shared_ptr<T>>& list, bool getLocked) {
  std::vector<std::shared_ptr<T>> out;
  for (const auto& entry : list) {
    if (entry && entry->isLocked == getLocked) out.push_back(entry);
  }
  return out;
}

// Adds to `p` the entries of `initial` whose type `p` lacks, so that every look-up finds one.
void AddMissingEntries(PlayerInfo& p, const PlayerInfo& initial) {
  // Entries are matched by type alone: one that is already there keeps its own name, limit and
  // count, even where the initial profile differs.
  for (const Currency& c : initial.economy.currencies) {
    if (p.economy.GetCurrency(c.type) != nullptr) continue;
    platform::Log("profile has no currency " + std::string(CurrencyTypeName(c.type)) + "; added from the initial profile");
    p.economy.currencies.push_back(c);
  }
  for (const Booster& b : initial.economy.boosters) {
    if (p.economy.GetBooster(b.type) != nullptr) continue;
    platform::Log("profile has no booster " + std::string(BoostersTypeName(b.type)) + "; added from the initial profile");
    p.economy.boosters.push_back(b);
  }
  for (const auto& s : initial.economy.commodities.skins) {
    if (!s || p.economy.commodities.GetItemSkin(s->type) != nullptr) continue;
    platform::Log("profile has no skin " + std::string(ShapeTypeName(s->type)) + "; added from the initial profile");
    // A new record is made, so that later changes to this profile do not reach the initial one.
    p.economy.commodities.skins.push_back(std::make_shared<ItemSkin>(*s));
  }
  for (const auto& b : initial.economy.commodities.backgrounds) {
    if (!b || p.economy.commodities.GetBackground(b->type) != nullptr) continue;
    platform::Log("profile has no background " + std::string(BackgroundTypeName(b->type)) + "; added from the initial profile");
    p.economy.commodities.backgrounds.push_back(std::make_shared<Backgorund>(*b));
  }
}

// Keeps an unreadable profile beside the profile path so that nothing is lost. False when it
// could be neither moved nor copied.
bool KeepUnreadable(const std::string& path, const std::optional<std::string>& bytes) {
  std::string kept = platform::MoveAside(path, ".bad");
  // Without bytes, as when the read itself failed, there is nothing to copy and a failed rename is
  // final.
  if (kept.empty() && bytes) {
    // Could not rename it; a copy still keeps the bytes before the profile is rewritten.
    kept = path + ".bad";
    if (!platform::WriteFileAtomic(kept, *bytes)) kept.clear();
  }
  if (kept.empty()) {
    platform::LogWarning("unreadable profile could not be kept aside: " + path);
    return false;
  }
  platform::Log("unreadable profile kept at " + kept);
  return true;
}

}  // namespace

// The economy is copied before the body runs, so both the old and the new lists exist when the
// active entries are remapped.
PlayerInfo::PlayerInfo(const PlayerInfo& other) : economy(other.economy) {
  activeItemSkin = Remap(other.activeItemSkin, other.economy.commodities.skins, economy.commodities.skins);
  activeBackGround = Remap(other.activeBackGround, other.economy.commodities.backgrounds, economy.commodities.backgrounds);
}

PlayerInfo& PlayerInfo::operator=(const PlayerInfo& other) {
  // Building a temporary reuses the constructor's remapping. Its assignment must resolve to a
  // move, which keeps the records and the active pointers together; resolving to this operator
  // again would recurse without end.
  if (this != &other) *this = PlayerInfo(other);
  return *this;
}

std::vector<std::shared_ptr<ItemSkin>> PlayerInfo::GetLockedSkins(bool getLocked) const {
  return WithLockState(economy.commodities.skins, getLocked);
}

std::vector<std::shared_ptr<Backgorund>> PlayerInfo::GetLockedBackground(bool getLocked) const {
  return WithLockState(economy.commodities.backgrounds, getLocked);
}

std::string PlayerInfo::FilePath() { return platform::PersistentDataPath() + "/PlayerInfo.txt"; }

namespace {

// The newest profile whose file could not be written (a read-only or full folder): it is what
// the next Load returns, since the file lags behind it, until a save works again.
struct Unsaved {
  std::mutex mutex;
  std::string path;
  std::optional<PlayerInfo> profile;
};
Unsaved& LastUnsaved() {
  static Unsaved unsaved;
  return unsaved;
}

}  // namespace

void PlayerInfo::ForgetUnsaved() {
  Unsaved& u = LastUnsaved();
  std::lock_guard<std::mutex> lock(u.mutex);
  u.path.clear();
  u.profile.reset();
}

bool PlayerInfo::Save(const PlayerInfo& playerInfo) {
  const std::string path = FilePath();
  std::string error;
  const std::optional<std::string> bytes = player_info_file::Encode(playerInfo, &error);
  bool saved = false;
  if (!bytes) {
    platform::LogWarning("profile not saved (" + error + "): " + path);
  } else if (!platform::WriteFileAtomic(path, *bytes)) {
    platform::Log("profile not saved: " + path);
  } else {
    saved = true;
  }
  Unsaved& u = LastUnsaved();
  std::lock_guard<std::mutex> lock(u.mutex);
  if (saved) {
    if (u.path == path) u.profile.reset();
    platform::Log("File saved at  :  " + path);
  } else {
    u.path = path;
    u.profile = playerInfo;
  }
  return saved;
}

bool PlayerInfo::SaveProgress(const PlayerInfo& playerInfo) {
  // One commit: a kill leaves both files as they were before or both as they are now.
  platform::FileAction action("progress");
  const bool profile = Save(playerInfo);
  const bool prefs = platform::prefs::Save();
  if (!prefs) platform::Log("preferences not saved: " + platform::prefs::FilePath());
  return action.Commit() && profile && prefs;
}

bool PlayerInfo::FileHolds(const PlayerInfo& playerInfo) {
  const std::optional<std::string> bytes = player_info_file::Encode(playerInfo, nullptr);
  if (!bytes) return false;
  // A file of another size differs: the size is asked before anything is read.
  const std::optional<std::string> held = platform::ReadWholeFile(FilePath(), bytes->size(), nullptr);
  return held && *held == *bytes;
}

bool PlayerInfo::SaveIfChanged(const PlayerInfo& playerInfo) { return FileHolds(playerInfo) || Save(playerInfo); }

bool PlayerInfo::SaveProgressIfChanged(const PlayerInfo& playerInfo) {
  platform::FileAction action("progress");
  const bool profile = SaveIfChanged(playerInfo);
  const bool prefs = platform::prefs::Save();
  if (!prefs) platform::Log("preferences not saved: " + platform::prefs::FilePath());
  return action.Commit() && profile && prefs;
}

PlayerInfo PlayerInfo::Load(const PlayerInfo& initial) {
  const std::string path = FilePath();
  {
    Unsaved& u = LastUnsaved();
    std::unique_lock<std::mutex> lock(u.mutex);
    if (u.path == path && u.profile) {
      PlayerInfo kept = *u.profile;
      lock.unlock();
      Save(kept);  // the file catches up once the folder takes writes again
      return kept;
    }
  }
  if (platform::FileExists(path)) {
    // A file far larger than a profile can be is refused before it is read.
    std::string error;
    const std::optional<std::string> bytes =
        platform::ReadWholeFile(path, player_info_file::kProfileLimits.maxStreamBytes, &error);
    std::optional<PlayerInfo> loaded;
    if (bytes) loaded = player_info_file::Decode(*bytes, &error);
    if (loaded) {
      AddMissingEntries(*loaded, initial);
      return std::move(*loaded);
    }
    platform::LogWarning("profile unreadable (" + error + "): " + path + "; using the initial profile");
    // Not written over while the unreadable file could not be kept.
    if (!KeepUnreadable(path, bytes)) return initial;
  }
  PlayerInfo p = initial;
  Save(p);
  return p;
}

PlayerInfo PlayerInfo::Load() { return Load(InitialPlayerInfo()); }

PlayerInfo InitialPlayerInfo() {
  PlayerInfo p;
  GameEconomy& e = p.economy;
  // The last two arguments are the limit and the starting count: gems start at 200 of at most
  // 99999, keys at 0 of 3.
  e.currencies = {
      Currency("Gems", CurrencyType::gems, 99999, 200),
      Currency("Keys", CurrencyType::keys, 3, 0),
      Currency("Spins", CurrencyType::spins, 99, 1),
  };
  e.boosters = {
      Booster("Skip Level", BoostersType::skipelevel, 999, 3),
      Booster("Undo", BoostersType::undo, 999, 3),
      Booster("Hint", BoostersType::hint, 999, 3),
      Booster("Add Tube", BoostersType::addTube, 999, 3),
  };
  // The lock flag is i != 0, so the first shape alone starts unlocked.
  for (int i = 0; i < kShapeTypeCount; ++i) {
    const auto type = static_cast<ShapeType>(i);
    e.commodities.skins.push_back(std::make_shared<ItemSkin>(ItemSkin{std::string(ShapeTypeName(type)), i != 0, type}));
  }
  // BG1 has the value 0, so it is the one background that starts unlocked, and it is made active
  // below.
  for (int i = 0; i < kBackgroundTypeCount; ++i) {
    const auto type = static_cast<BackgroundType>(i);
    e.commodities.backgrounds.push_back(
        std::make_shared<Backgorund>(Backgorund{std::string(BackgroundTypeName(type)), i != 0, type}));
  }
  // Comes after the lists are filled, because the active skin and background are meant to be
  // entries of them.
  p.SetActiveItemSkin(ShapeType::CIRCLE);
  p.SetActiveBackGround(BackgroundType::BG1);
  return p;
}
