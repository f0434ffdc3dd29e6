#include "ads/ads_placement.h"

#include <memory>

#include "platform/ads.h"
#include "platform/data_folder.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/nrbf.h"

namespace ads_placement_codec {
namespace {

using platform::nrbf::FieldType;
using platform::nrbf::Graph;
using platform::nrbf::kNull;
using platform::nrbf::Schema;

// Only this program reads the file: the classes are recorded under the game's module name.
constexpr const char* kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// These are positions in the field list of Game in Cache(), so the two must keep the same order.
enum GameField { kBundleId, kScenes, kRemoteVariables };

struct CacheSchema {
  Schema schema{kLibrary};
  int data = -1, game = -1, scenes = -1, remoteVariables = -1;
};

// Built on first use and shared by the reader and the writer, so both work from the same class
// layout. Finish comes after the last AddClass, as classes are named as field types before they
// are added.
const CacheSchema& Cache() {
  static const CacheSchema c = [] {
    CacheSchema s;
    s.data = s.schema.AddClass("AdsPlacementData", {{"games", FieldType::List, "Game"}});
    s.game = s.schema.AddClass("Game", {{"bundleId", FieldType::String, {}},
                                        {"scenes", FieldType::Object, "Scenes"},
                                        {"remoteVariables", FieldType::Object, "RemoteVariables"}});
    s.scenes = s.schema.AddClass("Scenes", {});
    s.remoteVariables = s.schema.AddClass("RemoteVariables", {});
    s.schema.Finish();
    return s;
  }();
  return c;
}

// `error` may be null when the caller does not need the reason.
bool Fail(std::string* error, std::string why) {
  if (error != nullptr) *error = std::move(why);
  return false;
}

}  // namespace

std::optional<AdsPlacementData> ReadJson(std::string_view text, std::string* error) {
  std::string why;
  std::optional<platform::Json> root = platform::ParseJson(text, &why);
  if (!root) {
    Fail(error, "not JSON: " + why);
    return std::nullopt;
  }
  if (!root->is_object()) {
    Fail(error, "not a JSON object");
    return std::nullopt;
  }
  AdsPlacementData data;
  auto games = root->find("games");
  // A missing "games" keeps the list a default AdsPlacementData starts with, while an explicit []
  // gives an empty list. A null is refused, as it is not an array.
  if (games == root->end()) return data;
  if (!games->is_array()) {
    Fail(error, "\"games\" is not an array");
    return std::nullopt;
  }
  data.games.clear();
  for (const platform::Json& g : *games) {
    // One malformed game rejects the whole document, not just that entry.
    if (!g.is_object()) {
      Fail(error, "a game is not an object");
      return std::nullopt;
    }
    Game game;
    if (auto b = g.find("bundleId"); b != g.end()) {
      if (!b->is_string()) {
        Fail(error, "\"bundleId\" is not a string");
        return std::nullopt;
      }
      game.bundleId = b->get<std::string>();
    }
    // Missing and null mean the same here. An object counts by its presence alone; its contents
    // are not read.
    if (auto s = g.find("scenes"); s != g.end() && !s->is_null()) {
      if (!s->is_object()) {
        Fail(error, "\"scenes\" is not an object");
        return std::nullopt;
      }
      game.scenes = Scenes{};
    }
    // Here missing and null differ: missing keeps the default of a new Game, null clears it. An
    // object also keeps the default, without its contents being read.
    if (auto r = g.find("remoteVariables"); r != g.end()) {
      if (r->is_null()) {
        game.remoteVariables.reset();
      } else if (!r->is_object()) {
        Fail(error, "\"remoteVariables\" is not an object");
        return std::nullopt;
      }
    }
    data.games.push_back(std::move(game));
  }
  return data;
}

std::optional<std::string> WriteCache(const AdsPlacementData& data, std::string* error) {
  const CacheSchema& c = Cache();
  Graph g;
  const int32_t root = g.AddObject(c.schema, c.data);
  g.root = root;
  std::vector<int32_t> games;
  for (const Game& game : data.games) {
    // Objects are held by index and looked up again at each use, so adding more of them cannot
    // leave a stale reference.
    const int32_t o = g.AddObject(c.schema, c.game);
    games.push_back(o);
    g.objects[static_cast<size_t>(o)].fields[kBundleId].ref = g.AddString(game.bundleId);
    if (game.scenes) {
      const int32_t s = g.AddObject(c.schema, c.scenes);
      g.objects[static_cast<size_t>(o)].fields[kScenes].ref = s;
    }
    if (game.remoteVariables) {
      const int32_t r = g.AddObject(c.schema, c.remoteVariables);
      g.objects[static_cast<size_t>(o)].fields[kRemoteVariables].ref = r;
    }
  }
  // Added after the loop because the finished index list is moved into it; the root's single field
  // then points at it.
  const int32_t list = g.AddList(c.game, std::move(games));
  g.objects[static_cast<size_t>(root)].fields[0].ref = list;
  return platform::nrbf::Write(c.schema, g, error);
}

std::optional<AdsPlacementData> ReadCache(std::string_view bytes, std::string* error) {
  const CacheSchema& c = Cache();
  std::string why;
  std::optional<Graph> read = platform::nrbf::Read(c.schema, c.data, bytes, &why);
  if (!read) {
    Fail(error, why);
    return std::nullopt;
  }
  const Graph& g = *read;
  AdsPlacementData data;
  // Removes any default games, so a null list reads as empty rather than as the defaults.
  data.games.clear();
  const int32_t list = g.objects[static_cast<size_t>(g.root)].fields[0].ref;
  if (list == kNull) return data;
  for (int32_t item : g.objects[static_cast<size_t>(list)].items) {
    const auto& f = g.objects[static_cast<size_t>(item)].fields;
    Game game;
    if (f[kBundleId].ref != kNull) game.bundleId = g.strings[static_cast<size_t>(f[kBundleId].ref)];
    if (f[kScenes].ref != kNull) game.scenes = Scenes{};
    // Needed to bring back an absent value, since a new Game may start with remoteVariables set.
    if (f[kRemoteVariables].ref == kNull) game.remoteVariables.reset();
    data.games.push_back(std::move(game));
  }
  return data;
}

}  // namespace ads_placement_codec

std::string AdsPlacement::CachePath() { return platform::PersistentDataPath() + kCacheFile; }

void AdsPlacement::Awake() {
  if (Instance != nullptr && Instance != this) {
    platform::Destroy(&gameObject());
    return;
  }
  Instance = this;
  transform().SetParent(nullptr, true);
  platform::DontDestroyOnLoad(&gameObject());
}

void AdsPlacement::Start() {
  if (Instance == this) Download();
}

void AdsPlacement::OnDestroy() {
  // Tells a pending download that its object is gone. The token is empty when Download never ran,
  // as for a duplicate removed in Awake.
  if (aliveToken_) *aliveToken_ = nullptr;
  if (Instance == this) Instance = nullptr;
}

void AdsPlacement::Download() {
  if (started_) return;
  started_ = true;
  if (!url.empty()) {
    platform::AdSettings settings = platform::CurrentAdSettings();
    settings.placementUrl = url;
    platform::SetAdSettings(std::move(settings));
  }
  // The answer may come after this object is gone (end of the run): it checks first.
  auto alive = std::make_shared<AdsPlacement*>(this);
  aliveToken_ = alive;
  platform::FetchAdsPlacement([alive](platform::PlacementFetch fetch) {
    AdsPlacement* self = *alive;
    if (self == nullptr) return;
    self->done_ = true;
    using Result = platform::PlacementFetch::Result;
    const std::string path = CachePath();
    switch (fetch.result) {
      case Result::Success: {
        std::string why;
        std::optional<AdsPlacementData> parsed = ads_placement_codec::ReadJson(fetch.body, &why);
        if (!parsed) {
          // The cache keeps the last good document.
          platform::Log("AdsPlacementData is not valid JSON (" + why + "); the cache is kept");
          return;
        }
        self->data = std::move(*parsed);
        std::optional<std::string> bytes = ads_placement_codec::WriteCache(*self->data, &why);
        if (!bytes || !platform::WriteFileAtomicNow(path, *bytes)) {
          platform::Log("AdsPlacementData could not be saved at " + path + (bytes ? "" : ": " + why));
          return;
        }
        platform::Log("AdsPlacementData saved at  :  " + path);
        return;
      }
      case Result::ConnectionError: {
        if (!platform::EntryExists(path)) return;
        // The cache holds one fetched document (a response of at most 1 MiB).
        std::string why;
        std::optional<std::string> bytes = platform::ReadWholeFile(path, 4u << 20, &why);
        if (!bytes) {
          platform::LogWarning("AdsPlacementData cache at " + path + " not read (" + why + "); defaults used");
          return;
        }
        platform::Log("File exists at:  " + path);
        std::optional<AdsPlacementData> cached = ads_placement_codec::ReadCache(*bytes, &why);
        if (!cached) {
          platform::LogWarning("AdsPlacementData cache at " + path + " is not readable (" + why + "); defaults used");
          return;
        }
        self->data = std::move(*cached);
        platform::Log("AdsPlacementData loaded from  :  " + path);
        return;
      }
      case Result::ProtocolError:
      case Result::DataProcessingError: platform::Log("AdsPlacementData not fetched: " + fetch.error); return;
    }
  });
}

// The returned pointer leads into data, so it holds just until data is replaced, by a finished
// download or by a later lookup without a match.
const Game* AdsPlacement::GetGameData(std::string_view bundleId) {
  if (data) {
    for (const Game& g : data->games) {
      if (g.bundleId == bundleId) return &g;
    }
    data = AdsPlacementData{};
    return &data->games.front();
  }
  // With nothing loaded, the first default game is returned whatever bundleId was asked for.
  data = AdsPlacementData{};
  if (data->games.empty()) {
    platform::LogWarning("Data is not populated with games list in AdsPlacement");
    return nullptr;
  }
  return &data->games.front();
}
