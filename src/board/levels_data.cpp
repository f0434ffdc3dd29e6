#include "board/levels_data.h"

#include <cmath>
#include <limits>

#include "platform/json.h"

using platform::Json;

namespace levels_json {

float ClampStarsValue(float value) {
  if (!(value >= 0.0f)) return 0.0f;  // negative or NaN
  return value > 1.0f ? 1.0f : value;
}

namespace {

bool Fail(std::string* error, std::string reason) {
  if (error != nullptr) *error = std::move(reason);
  return false;
}

// An integer within [lo, hi]; anything else refuses the document.
bool ReadInt(const Json& obj, const char* key, int& out, std::string* error, const std::string& where,
             int64_t lo = std::numeric_limits<int>::min(), int64_t hi = std::numeric_limits<int>::max()) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_number_integer()) return Fail(error, where + "." + key + " is not an integer");
  const auto v = it->get<int64_t>();
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(hi)) {
    return Fail(error, where + "." + key + " is out of range");
  }
  if (v < lo || v > hi) return Fail(error, where + "." + key + " is out of range");
  out = static_cast<int>(v);
  return true;
}

// A float: a number beyond the float range refuses the document.
bool ReadFloat(const Json& obj, const char* key, float& out, std::string* error, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_number()) return Fail(error, where + "." + key + " is not a number");
  const double v = it->get<double>();
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
    return Fail(error, where + "." + key + " is beyond the range of a float");
  }
  out = static_cast<float>(v);
  return true;
}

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

// The document as a JSON object; nullopt (with the reason) for bad JSON or any other value.
std::optional<Json> ParseObject(std::string_view text, std::string* error, const char* what) {
  auto parsed = platform::ParseJson(text, error, platform::JsonLimits{.maxArrayItems = kMaxCatalogueLevels});
  if (parsed && !parsed->is_object()) {
    Fail(error, std::string(what) + " is not a JSON object");
    return std::nullopt;
  }
  return parsed;
}

}  // namespace

std::string WriteLevelsData(const LevelsData& data) {
  Json levels = Json::array();
  for (const LevelContainers& l : data.levels) {
    Json items = Json::array();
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
    o["starsValue"] = ClampStarsValue(s.starsValue);
    stars.push_back(std::move(o));
  }
  Json root;
  root["stars"] = std::move(stars);
  return platform::DumpJson(root);
}

std::optional<LevelsData> ReadLevelsData(std::string_view text, std::string* error) {
  const auto parsed = ParseObject(text, error, "catalogue");
  if (!parsed) return std::nullopt;
  const Json& root = *parsed;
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
    if (!ReadInt(e, "levelNumber", l.levelNumber, error, where, -kMaxLevelNumber, kMaxLevelNumber) ||
        !ReadFloat(e, "starsEarned", l.starsEarned, error, where) ||
        !ReadInt(e, "containerCount", l.containerCount, error, where) || !ReadInt(e, "itemCount", l.itemCount, error, where)) {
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
  const auto parsed = ParseObject(text, error, "stars file");
  if (!parsed) return std::nullopt;
  const Json& root = *parsed;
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
    if (!ReadInt(e, "levelNumber", s.levelNumber, error, where, -kMaxLevelNumber, kMaxLevelNumber)) return std::nullopt;
    // A star value is a ratio: one outside 0 .. 1 (even past the float range) is taken as the
    // nearest end rather than costing the player the whole file.
    if (auto v = e.find("starsValue"); v != e.end()) {
      if (!v->is_number()) {
        Fail(error, where + ".starsValue is not a number");
        return std::nullopt;
      }
      const double d = v->get<double>();
      s.starsValue = d >= 1.0 ? 1.0f : ClampStarsValue(static_cast<float>(d));
    }
    data.stars.push_back(s);
  }
  return data;
}

std::string WritePerfectLevels(const PerfectLevels& data) {
  Json levels = Json::array();
  for (int level : data.levels) levels.push_back(level);
  Json root;
  root["levels"] = std::move(levels);
  return platform::DumpJson(root);
}

std::optional<PerfectLevels> ReadPerfectLevels(std::string_view text, std::string* error) {
  const auto parsed = ParseObject(text, error, "perfect levels file");
  if (!parsed) return std::nullopt;
  const Json& root = *parsed;
  const auto levels = root.find("levels");
  if (levels == root.end() || !levels->is_array()) {
    Fail(error, "perfect levels file has no \"levels\" array");
    return std::nullopt;
  }
  PerfectLevels data;
  data.levels.reserve(levels->size());
  for (size_t i = 0; i < levels->size(); ++i) {
    const Json& e = (*levels)[i];
    const std::string where = "levels[" + std::to_string(i) + "]";
    if (!e.is_number_integer() || (e.is_number_unsigned() && e.get<uint64_t>() > static_cast<uint64_t>(kMaxLevelNumber))) {
      Fail(error, where + " is not a level position");
      return std::nullopt;
    }
    const auto v = e.get<int64_t>();
    if (v < 0 || v > kMaxLevelNumber) {
      Fail(error, where + " is out of range");
      return std::nullopt;
    }
    if (!data.levels.empty() && v <= data.levels.back()) {
      Fail(error, where + " is not after the position before it");
      return std::nullopt;
    }
    data.levels.push_back(static_cast<int>(v));
  }
  return data;
}

}  // namespace levels_json
