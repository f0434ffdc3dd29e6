#pragma once
// The profile file's MS-NRBF form, and the record layouts that other files holding skins and
// backgrounds share with it.
//
// Classes are recorded under kGameLibrary with the type names of the game's code module:
// "PlayerInfo", "GameEconomy", "Commodities", "Currency", "Booster", "ItemSkin", "Backgorund",
// and the enumerations "Currency+CurrencyType", "Booster+BoostersType" (declared inside their
// records there), "ShapeType" and "BackgroundType". Lists are List`1 of the record type.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "economy/player_info.h"
#include "platform/nrbf.h"

namespace player_info_file {

inline constexpr const char* kGameLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// What a profile can be: a real one holds a few dozen records in a few kilobytes. Encode and
// Decode both keep to these limits, so a profile that is written is one that reads back.
inline constexpr platform::nrbf::ReadLimits kProfileLimits{
    .maxStringBytes = 4096, .maxArrayLength = 1024, .maxStreamBytes = 256 * 1024, .maxRecords = 8192};

// The ItemSkin and Backgorund layouts (with their enumerations) added to a schema.
struct SkinLayouts {
  int itemSkin = -1;
  int backgorund = -1;
};
SkinLayouts AddSkinLayouts(platform::nrbf::Schema& schema);

// One record as a graph object (a new object each call).
int32_t AddItemSkin(platform::nrbf::Graph& graph, const platform::nrbf::Schema& schema, const SkinLayouts& layouts,
                    const ItemSkin& skin);
int32_t AddBackgorund(platform::nrbf::Graph& graph, const platform::nrbf::Schema& schema, const SkinLayouts& layouts,
                      const Backgorund& background);
// A graph object of the ItemSkin (Backgorund) layout as a record. A null string reads as "".
ItemSkin ReadItemSkin(const platform::nrbf::Graph& graph, int32_t object);
Backgorund ReadBackgorund(const platform::nrbf::Graph& graph, int32_t object);

// The profile's bytes; nullopt (with the reason) when the profile holds a null list entry.
std::optional<std::string> Encode(const PlayerInfo& playerInfo, std::string* error = nullptr);
// The profile of a file's bytes; nullopt (with the reason) when they are not a profile. The
// sharing of skin and background records is restored; any other record reached twice, and a
// missing economy, commodities or list, is refused.
std::optional<PlayerInfo> Decode(std::string_view bytes, std::string* error = nullptr);

}  // namespace player_info_file
