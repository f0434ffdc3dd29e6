/*
 * Turns the membership snapshot into a binary object graph and back, and keeps it in one file in
 * the persistent data folder. Save encodes and then writes; Load reads and then decodes, and both
 * directions share one schema and the size limits of the profile file. The skin and background
 * records are built and read by the profile file's own helpers, so a change to those records
 * changes this file's format too.
 */
#include "purchases/vip_unsub.h"

#include "economy/player_info_file.h"
#include "platform/data_folder.h"
#include "platform/log.h"

namespace {

using platform::nrbf::FieldType;
using platform::nrbf::Graph;
using platform::nrbf::Schema;

// Indexes into the root object's fields: the order must match the field order given to AddClass in
// Layout.
enum VipField { kSkins, kBackgrounds };

struct VipSchema {
  Schema schema{player_info_file::kGameLibrary};
  player_info_file::SkinLayouts skins;
  int vip = -1;
};

// Built once, on first use, and then shared by Encode and Decode; the class index in vip has
// meaning only together with this schema.
const VipSchema& Layout() {
  static const VipSchema v = [] {
    VipSchema s;
    s.skins = player_info_file::AddSkinLayouts(s.schema);
    s.vip = s.schema.AddClass("VIPUnsub", {{"skinBeforeSubscribe", FieldType::List, "ItemSkin"},
                                           {"backgroundBeforeSubscribe", FieldType::List, "Backgorund"}});
    s.schema.Finish();
    return s;
  }();
  return v;
}

}  // namespace

std::string VIPUnsub::FilePath() { return platform::PersistentDataPath() + "/VIPUnsub.txt"; }

std::optional<std::string> VIPUnsub::Encode(const VIPUnsub& vip, std::string* error) {
  const VipSchema& l = Layout();
  Graph g;
  g.root = g.AddObject(l.schema, l.vip);
  std::vector<int32_t> skins, backgrounds;
  for (const ItemSkin& s : vip.skinBeforeSubscribe) skins.push_back(player_info_file::AddItemSkin(g, l.schema, l.skins, s));
  for (const Backgorund& b : vip.backgroundBeforeSubscribe) {
    backgrounds.push_back(player_info_file::AddBackgorund(g, l.schema, l.skins, b));
  }
  const int32_t skinList = g.AddList(l.skins.itemSkin, std::move(skins));
  const int32_t backgroundList = g.AddList(l.skins.backgorund, std::move(backgrounds));
  // The root is looked up by index again here, so no reference to it is held while the records and
  // lists are being added to the graph.
  g.objects[static_cast<size_t>(g.root)].fields[kSkins].ref = skinList;
  g.objects[static_cast<size_t>(g.root)].fields[kBackgrounds].ref = backgroundList;
  return platform::nrbf::Write(l.schema, g, error, player_info_file::kProfileLimits);
}

std::optional<VIPUnsub> VIPUnsub::Decode(std::string_view bytes, std::string* error) {
  const VipSchema& l = Layout();
  std::optional<Graph> g = platform::nrbf::Read(l.schema, l.vip, bytes, error, player_info_file::kProfileLimits);
  if (!g) return std::nullopt;
  VIPUnsub vip;
  const auto& root = g->objects[static_cast<size_t>(g->root)].fields;
  // A missing (null) list leaves that list empty: those items keep their state on Unsubscribe.
  if (root[kSkins].ref != platform::nrbf::kNull) {
    for (int32_t item : g->objects[static_cast<size_t>(root[kSkins].ref)].items) {
      vip.skinBeforeSubscribe.push_back(player_info_file::ReadItemSkin(*g, item));
    }
  }
  if (root[kBackgrounds].ref != platform::nrbf::kNull) {
    for (int32_t item : g->objects[static_cast<size_t>(root[kBackgrounds].ref)].items) {
      vip.backgroundBeforeSubscribe.push_back(player_info_file::ReadBackgorund(*g, item));
    }
  }
  return vip;
}

// An encoding failure returns before the write, so an earlier snapshot on disk stays as it was.
bool VIPUnsub::Save(const VIPUnsub& vip) {
  std::string error;
  std::optional<std::string> bytes = Encode(vip, &error);
  if (!bytes) {
    platform::LogWarning("VIPUnsub not encoded: " + error);
    return false;
  }
  const std::string path = FilePath();
  if (!platform::WriteFileAtomic(path, *bytes)) return false;
  platform::Log("File saved at  :  " + path);
  return true;
}

std::optional<VIPUnsub> VIPUnsub::Load() {
  const std::string path = FilePath();
  // No file is an ordinary case and returns without a warning; a file that can't be read or
  // decoded is logged below.
  if (!platform::FileExists(path)) return std::nullopt;
  std::string error;
  std::optional<std::string> bytes = platform::ReadWholeFile(path, player_info_file::kProfileLimits.maxStreamBytes, &error);
  std::optional<VIPUnsub> vip = bytes ? Decode(*bytes, &error) : std::nullopt;
  if (!vip) platform::LogWarning("VIPUnsub.txt not read (" + error + ")");
  return vip;
}
