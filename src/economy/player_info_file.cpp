#include "economy/player_info_file.h"

#include <map>
#include <utility>
#include <vector>

namespace player_info_file {
namespace {

using platform::nrbf::FieldLayout;
using platform::nrbf::FieldType;
using platform::nrbf::Graph;
using platform::nrbf::kNull;
using platform::nrbf::Schema;

// Field positions, in member order.
enum SkinField { kSkinName, kSkinLocked, kSkinType };
// The order here must match the field order passed to AddClass for "Currency". If only one of the
// two changed, a count could be stored under the name maxCount and read back as such by nothing
// but this enumeration.
enum CurrencyField { kCurrencyName, kCurrencyType, kCurrencyMax, kCurrencyCount };
// The unlimited flag sits before the count, so the count is field 4 here but field 3 in a
// currency; the two enumerations are not interchangeable.
enum BoosterField { kBoosterName, kBoosterType, kBoosterMax, kBoosterUnlimited, kBoosterCount };
enum CommoditiesField { kSkins, kBackgrounds };
enum EconomyField { kCurrencies, kCommodities, kBoosters };
enum PlayerField { kActiveSkin, kActiveBackground, kEconomy };

// The layout numbers come from AddClass on this very schema and mean nothing with another one,
// which is why they travel together. A value of -1 marks a layout not added yet.
struct ProfileSchema {
  Schema schema{kGameLibrary};
  SkinLayouts skins;
  int currency = -1;
  int booster = -1;
  int commodities = -1;
  int economy = -1;
  int playerInfo = -1;
};

ProfileSchema BuildProfileSchema() {
  ProfileSchema p;
  Schema& s = p.schema;
  p.skins = AddSkinLayouts(s);
  s.AddEnum("Currency+CurrencyType", kCurrencyTypeCount);
  s.AddEnum("Booster+BoostersType", kBoostersTypeCount);
  p.currency = s.AddClass("Currency", {{"name", FieldType::String, {}},
                                       {"type", FieldType::Enum, "Currency+CurrencyType"},
                                       {"maxCount", FieldType::Int32, {}},
                                       {"count", FieldType::Int32, {}}});
  p.booster = s.AddClass("Booster", {{"name", FieldType::String, {}},
                                     {"type", FieldType::Enum, "Booster+BoostersType"},
                                     {"maxCount", FieldType::Int32, {}},
                                     {"isUnlimited", FieldType::Bool, {}},
                                     {"count", FieldType::Int32, {}}});
  p.commodities =
      s.AddClass("Commodities", {{"skins", FieldType::List, "ItemSkin"}, {"backgrounds", FieldType::List, "Backgorund"}});
  p.economy = s.AddClass("GameEconomy", {{"currencies", FieldType::List, "Currency"},
                                         {"commodities", FieldType::Object, "Commodities"},
                                         {"boosters", FieldType::List, "Booster"}});
  p.playerInfo = s.AddClass("PlayerInfo", {{"activeItemSkin", FieldType::Object, "ItemSkin"},
                                           {"activeBackGround", FieldType::Object, "Backgorund"},
                                           {"economy", FieldType::Object, "GameEconomy"}});
  s.Finish();
  return p;
}

const ProfileSchema& Profile() {
  // A function-local static is built once, on the first call, even if several threads arrive
  // together; afterwards it is only read.
  static const ProfileSchema p = BuildProfileSchema();
  return p;
}

int32_t Add(Graph& g, const std::string& text) { return g.AddString(text); }

// A null string and an empty one both come out as "", so the difference is lost when a profile is
// read and saved again.
std::string Text(const Graph& g, int32_t ref) { return ref == kNull ? std::string() : g.strings[static_cast<size_t>(ref)]; }

// Hands out each graph object once; a second use of a record the profile cannot share fails.
class Taker {
 public:
  // One flag for each graph object, at the object's own index. Lists are objects too, so they can
  // be taken like records.
  explicit Taker(const Graph& g) : used_(g.objects.size(), 0) {}
  bool Take(int32_t ref, const char* what, std::string& error) {
    // The null test comes first because kNull is not an index into `used_`. The reason is built
    // from `what`, for example "no economy" or "currency record used twice".
    if (ref == kNull) {
      error = std::string("no ") + what;
      return false;
    }
    if (used_[static_cast<size_t>(ref)] != 0) {
      error = std::string(what) + " record used twice";
      return false;
    }
    used_[static_cast<size_t>(ref)] = 1;
    return true;
  }

 private:
  std::vector<uint8_t> used_;
};

}  // namespace

SkinLayouts AddSkinLayouts(Schema& schema) {
  SkinLayouts l;
  schema.AddEnum("ShapeType", kShapeTypeCount);
  schema.AddEnum("BackgroundType", kBackgroundTypeCount);
  l.itemSkin = schema.AddClass(
      "ItemSkin", {{"name", FieldType::String, {}}, {"isLocked", FieldType::Bool, {}}, {"type", FieldType::Enum, "ShapeType"}});
  l.backgorund = schema.AddClass(
      "Backgorund",
      {{"name", FieldType::String, {}}, {"isLocked", FieldType::Bool, {}}, {"type", FieldType::Enum, "BackgroundType"}});
  return l;
}

namespace {

// Skins and backgrounds share one record shape: name, isLocked, type.
template <class Record, class Layout>
int32_t AddNamedRecord(Graph& graph, const Schema& schema, Layout layout, const Record& record) {
  const int32_t o = graph.AddObject(schema, layout);
  const int32_t name = Add(graph, record.name);
  // The reference is taken after the string is added, and no object is added while it is in use,
  // since growing the graph could move the fields it points to.
  auto& f = graph.objects[static_cast<size_t>(o)].fields;
  f[kSkinName].ref = name;
  f[kSkinLocked].number = record.isLocked ? 1 : 0;
  f[kSkinType].number = static_cast<int32_t>(record.type);
  return o;
}

// `object` must be the index of a record of the matching layout, not kNull; Decode tests for null
// before it gets here. The decltype cast picks ShapeType or BackgroundType according to Record.
template <class Record>
Record ReadNamedRecord(const Graph& graph, int32_t object) {
  const auto& f = graph.objects[static_cast<size_t>(object)].fields;
  Record r;
  r.name = Text(graph, f[kSkinName].ref);
  r.isLocked = f[kSkinLocked].number != 0;
  r.type = static_cast<decltype(r.type)>(f[kSkinType].number);
  return r;
}

}  // namespace

int32_t AddItemSkin(Graph& graph, const Schema& schema, const SkinLayouts& layouts, const ItemSkin& skin) {
  return AddNamedRecord(graph, schema, layouts.itemSkin, skin);
}

int32_t AddBackgorund(Graph& graph, const Schema& schema, const SkinLayouts& layouts, const Backgorund& background) {
  return AddNamedRecord(graph, schema, layouts.backgorund, background);
}

ItemSkin ReadItemSkin(const Graph& graph, int32_t object) { return ReadNamedRecord<ItemSkin>(graph, object); }

Backgorund ReadBackgorund(const Graph& graph, int32_t object) { return ReadNamedRecord<Backgorund>(graph, object); }

std::optional<std::string> Encode(const PlayerInfo& p, std::string* error) {
  const ProfileSchema& ps = Profile();
  const Schema& s = ps.schema;
  Graph g;
  std::map<const ItemSkin*, int32_t> skinObjects;
  std::map<const Backgorund*, int32_t> backgroundObjects;
  // Records are told apart by address, not by content: two separate skins with equal fields become
  // two objects, while one skin reached twice becomes one.
  auto skinRef = [&](const ItemSkin* skin) {
    if (skin == nullptr) return kNull;
    // emplace inserts a placeholder only for an unseen address. If the active skin is also
    // skins[0], the first call creates the object and the list loop gets the same index back.
    auto [it, isNew] = skinObjects.emplace(skin, kNull);
    if (isNew) it->second = AddItemSkin(g, s, ps.skins, *skin);
    return it->second;
  };
  auto backgroundRef = [&](const Backgorund* background) {
    if (background == nullptr) return kNull;
    auto [it, isNew] = backgroundObjects.emplace(background, kNull);
    if (isNew) it->second = AddBackgorund(g, s, ps.skins, *background);
    return it->second;
  };
  auto fail = [&](const char* why) -> std::optional<std::string> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };

  // The root is created first but its fields are filled last, once the objects they refer to have
  // their indices.
  g.root = g.AddObject(s, ps.playerInfo);
  // An active skin that is not in the list still gets an object here, and reads back as a record
  // of its own. Null is allowed and stays null.
  const int32_t activeSkin = skinRef(p.activeItemSkin.get());
  const int32_t activeBackground = backgroundRef(p.activeBackGround.get());

  std::vector<int32_t> currencies;
  for (const Currency& c : p.economy.currencies) {
    const int32_t o = g.AddObject(s, ps.currency);
    const int32_t name = Add(g, c.name);
    auto& f = g.objects[static_cast<size_t>(o)].fields;
    f[kCurrencyName].ref = name;
    f[kCurrencyType].number = static_cast<int32_t>(c.type);
    f[kCurrencyMax].number = c.maxCount;
    f[kCurrencyCount].number = c.Count();
    currencies.push_back(o);
  }
  std::vector<int32_t> boosters;
  for (const Booster& b : p.economy.boosters) {
    const int32_t o = g.AddObject(s, ps.booster);
    const int32_t name = Add(g, b.name);
    auto& f = g.objects[static_cast<size_t>(o)].fields;
    f[kBoosterName].ref = name;
    f[kBoosterType].number = static_cast<int32_t>(b.type);
    f[kBoosterMax].number = b.maxCount;
    f[kBoosterUnlimited].number = b.isUnlimited ? 1 : 0;
    f[kBoosterCount].number = b.Count();
    boosters.push_back(o);
  }
  std::vector<int32_t> skins;
  for (const auto& skin : p.economy.commodities.skins) {
    // Unlike the active skin, a list entry may not be null. Returning here drops the unfinished
    // graph, so no bytes are produced.
    if (!skin) return fail("null entry in the skin list");
    skins.push_back(skinRef(skin.get()));
  }
  std::vector<int32_t> backgrounds;
  for (const auto& background : p.economy.commodities.backgrounds) {
    if (!background) return fail("null entry in the background list");
    backgrounds.push_back(backgroundRef(background.get()));
  }

  const int32_t commodities = g.AddObject(s, ps.commodities);
  const int32_t skinList = g.AddList(ps.skins.itemSkin, std::move(skins));
  const int32_t backgroundList = g.AddList(ps.skins.backgorund, std::move(backgrounds));
  // The object is looked up by index again because the two AddList calls may have moved it since
  // it was created.
  g.objects[static_cast<size_t>(commodities)].fields[kSkins].ref = skinList;
  g.objects[static_cast<size_t>(commodities)].fields[kBackgrounds].ref = backgroundList;

  const int32_t economy = g.AddObject(s, ps.economy);
  const int32_t currencyList = g.AddList(ps.currency, std::move(currencies));
  const int32_t boosterList = g.AddList(ps.booster, std::move(boosters));
  // Taken only after both lists exist; from here on nothing more is added to the graph, so this
  // reference and the root's stay valid.
  auto& e = g.objects[static_cast<size_t>(economy)].fields;
  e[kCurrencies].ref = currencyList;
  e[kCommodities].ref = commodities;
  e[kBoosters].ref = boosterList;

  auto& r = g.objects[static_cast<size_t>(g.root)].fields;
  r[kActiveSkin].ref = activeSkin;
  r[kActiveBackground].ref = activeBackground;
  r[kEconomy].ref = economy;
  // The writer gets the limits the reader uses, so an oversized profile is refused while saving
  // instead of becoming a file that Decode rejects.
  return platform::nrbf::Write(s, g, error, kProfileLimits);
}

std::optional<PlayerInfo> Decode(std::string_view bytes, std::string* error) {
  const ProfileSchema& ps = Profile();
  std::string why;
  // The unchecked field indexing and enumeration casts below depend on the reader having matched
  // the graph to this schema.
  std::optional<Graph> read = platform::nrbf::Read(ps.schema, ps.playerInfo, bytes, &why, kProfileLimits);
  // Copies whatever `why` holds at the moment of the call, so the reader or Take must have set it
  // before.
  auto fail = [&]() -> std::optional<PlayerInfo> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  if (!read) return fail();
  const Graph& g = *read;
  auto object = [&](int32_t ref) -> const platform::nrbf::Object& { return g.objects[static_cast<size_t>(ref)]; };

  // Skin and background records may be reached twice (active and list entry): one record each.
  std::map<int32_t, std::shared_ptr<ItemSkin>> skinRecords;
  std::map<int32_t, std::shared_ptr<Backgorund>> backgroundRecords;
  auto skinAt = [&](int32_t ref) -> std::shared_ptr<ItemSkin> {
    if (ref == kNull) return nullptr;
    // The lookup inserts an empty pointer for an unseen index, which marks the first visit; later
    // visits return the same shared record.
    auto& rec = skinRecords[ref];
    if (!rec) rec = std::make_shared<ItemSkin>(ReadItemSkin(g, ref));
    return rec;
  };
  auto backgroundAt = [&](int32_t ref) -> std::shared_ptr<Backgorund> {
    if (ref == kNull) return nullptr;
    auto& rec = backgroundRecords[ref];
    if (!rec) rec = std::make_shared<Backgorund>(ReadBackgorund(g, ref));
    return rec;
  };

  // Covers what PlayerInfo holds by value: the economy, its lists, currencies and boosters. One of
  // these reached from two places would silently split into independent copies, so it is refused
  // instead.
  Taker taker(g);
  PlayerInfo p;
  const auto& root = object(g.root).fields;
  p.activeItemSkin = skinAt(root[kActiveSkin].ref);
  p.activeBackGround = backgroundAt(root[kActiveBackground].ref);

  // Each Take must come before the matching object() call, because it is also the null check that
  // keeps kNull from being used as an index.
  if (!taker.Take(root[kEconomy].ref, "economy", why)) return fail();
  const auto& e = object(root[kEconomy].ref).fields;
  if (!taker.Take(e[kCurrencies].ref, "currency list", why)) return fail();
  for (int32_t item : object(e[kCurrencies].ref).items) {
    if (!taker.Take(item, "currency", why)) return fail();
    const auto& f = object(item).fields;
    // Stored counts go through the setters, like every other write of a count.
    p.economy.currencies.emplace_back(Text(g, f[kCurrencyName].ref), static_cast<CurrencyType>(f[kCurrencyType].number),
                                      f[kCurrencyMax].number, f[kCurrencyCount].number);
  }
  if (!taker.Take(e[kBoosters].ref, "booster list", why)) return fail();
  for (int32_t item : object(e[kBoosters].ref).items) {
    if (!taker.Take(item, "booster", why)) return fail();
    const auto& f = object(item).fields;
    // The constructor takes the count before the unlimited flag, the reverse of their order in the
    // record.
    p.economy.boosters.emplace_back(Text(g, f[kBoosterName].ref), static_cast<BoostersType>(f[kBoosterType].number),
                                    f[kBoosterMax].number, f[kBoosterCount].number, f[kBoosterUnlimited].number != 0);
  }
  if (!taker.Take(e[kCommodities].ref, "commodities", why)) return fail();
  const auto& c = object(e[kCommodities].ref).fields;
  // The second Take is skipped when the first fails, so the first reason is the one reported.
  if (!taker.Take(c[kSkins].ref, "skin list", why) || !taker.Take(c[kBackgrounds].ref, "background list", why)) return fail();
  // These entries bypass the taker because sharing is legitimate here: an entry that is also the
  // active skin yields the same pointer.
  for (int32_t item : object(c[kSkins].ref).items) p.economy.commodities.skins.push_back(skinAt(item));
  for (int32_t item : object(c[kBackgrounds].ref).items) p.economy.commodities.backgrounds.push_back(backgroundAt(item));
  return p;
}

}  // namespace player_info_file
