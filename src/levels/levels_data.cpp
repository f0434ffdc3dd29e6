#include "levels/levels_data.h"

#include <cmath>
#include <limits>

#include "platform/json.h"

using platform::Json;

namespace levels_json {
namespace {

// Returns false so that a check can store its reason and fail in one statement; callers that need
// no reason pass null.
bool Fail(std::string* error, std::string reason) {
  if (error != nullptr) *error = std::move(reason);
  return false;
}

bool ReadInt(const Json& obj, const char* key, int& out, std::string* error, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_number_integer()) return Fail(error, where + "." + key + " is not an integer");
  const auto v = it->get<int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    return Fail(error, where + "." + key + " is out of range");
  }
  out = static_cast<int>(v);
  return true;
}

bool ReadFloat(const Json& obj, const char* key, float& out, std::string* error, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_number()) return Fail(error, where + "." + key + " is not a number");
  const double v = it->get<double>();
  if (!std::isfinite(v)) return Fail(error, where + "." + key + " is not finite");
  out = static_cast<float>(v);
  return true;
}

// A null result has two meanings: with `ok` true the key is absent, with `ok` false it holds
// something other than an array. Callers must test `ok` first. The pointer leads into `obj` and is
// valid only as long as that document lives.
const Json* ReadArray(const Json& obj, const char* key, std::string* error, const std::string& where, bool& ok) {
  ok = true;
  auto it = obj.find(key);
  if (it == obj.end()) return nullptr;
  if (!it->is_array()) {
    ok = Fail(error, where + "." + key + " is not an array");
    return nullptr;
  }
  return &*it;
}

}  // namespace

std::string WriteLevelsData(const LevelsData& data) {
  Json levels = Json::array();
  for (const LevelContainers& l : data.levels) {
    Json items = Json::array();
    // Colours are stored by their enum number, so reordering ColorCode would change the meaning of
    // catalogues already written.
    for (ColorCode c : l.items) items.push_back(static_cast<int32_t>(c));
    Json o;
    o["levelNumber"] = l.levelNumber;
    o["starsEarned"] = l.starsEarned;
    o["containerCount"] = l.containerCount;
    o["itemCount"] = l.itemCount;
    o["items"] = std::move(items);
    levels.push_back(std::move(o));
  }
  Json root;
  root["levels"] = std::move(levels);
  return platform::DumpJson(root);
}

std::string WriteStarsLevels(const StarsLevels& data) {
  Json stars = Json::array();
  for (const StarsData& s : data.stars) {
    Json o;
    o["levelNumber"] = s.levelNumber;
    o["starsValue"] = s.starsValue;
    stars.push_back(std::move(o));
  }
  Json root;
  root["stars"] = std::move(stars);
  return platform::DumpJson(root);
}

std::optional<LevelsData> ReadLevelsData(std::string_view text, std::string* error) {
  auto parsed = platform::ParseJson(text, error);
  if (!parsed) return std::nullopt;
  const Json& root = *parsed;
  if (!root.is_object()) {
    Fail(error, "catalogue is not a JSON object");
    return std::nullopt;
  }
  LevelsData data;
  bool ok = true;
  const Json* levels = ReadArray(root, "levels", error, "catalogue", ok);
  if (!ok) return std::nullopt;
  if (levels == nullptr) return data;
  data.levels.reserve(levels->size());
  for (size_t i = 0; i < levels->size(); ++i) {
    const Json& e = (*levels)[i];
    const std::string where = "levels[" + std::to_string(i) + "]";
    if (!e.is_object()) {
      Fail(error, where + " is not an object");
      return std::nullopt;
    }
    LevelContainers l;
    if (!ReadInt(e, "levelNumber", l.levelNumber, error, where) ||
        !ReadFloat(e, "starsEarned", l.starsEarned, error, where) ||
        !ReadInt(e, "containerCount", l.containerCount, error, where) ||
        !ReadInt(e, "itemCount", l.itemCount, error, where)) {
      return std::nullopt;
    }
    const Json* items = ReadArray(e, "items", error, where, ok);
    if (!ok) return std::nullopt;
    if (items != nullptr) {
      l.items.reserve(items->size());
      for (size_t k = 0; k < items->size(); ++k) {
        const Json& c = (*items)[k];
        if (!c.is_number_integer()) {
          Fail(error, where + ".items[" + std::to_string(k) + "] is not an integer");
          return std::nullopt;
        }
        const auto v = c.get<int64_t>();
        if (v < 0 || v > static_cast<int64_t>(ColorCode::NONE)) {
          Fail(error, where + ".items[" + std::to_string(k) + "] is not a colour (0..18)");
          return std::nullopt;
        }
        l.items.push_back(static_cast<ColorCode>(v));
      }
    }
    data.levels.push_back(std::move(l));
  }
  return data;
}

std::optional<StarsLevels> ReadStarsLevels(std::string_view text, std::string* error) {
  auto parsed = platform::ParseJson(text, error);
  if (!parsed) return std::nullopt;
  const Json& root = *parsed;
  if (!root.is_object()) {
    Fail(error, "stars file is not a JSON object");
    return std::nullopt;
  }
  StarsLevels data;
  bool ok = true;
  const Json* stars = ReadArray(root, "stars", error, "stars file", ok);
  if (!ok) return std::nullopt;
  if (stars == nullptr) return data;
  data.stars.reserve(stars->size());
  for (size_t i = 0; i < stars->size(); ++i) {
    const Json& e = (*stars)[i];
    const std::string where = "stars[" + std::to_string(i) + "]";
    if (!e.is_object()) {
      Fail(error, where + " is not an object");
      return std::nullopt;
    }
    StarsData s;
    if (!ReadInt(e, "levelNumber", s.levelNumber, error, where) ||
        !ReadFloat(e, "starsValue", s.starsValue, error, where)) {
      return std::nullopt;
    }
    data.stars.push_back(s);
  }
  return data;
}

}  // namespace levels_json
