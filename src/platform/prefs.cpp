#include "platform/prefs.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <variant>

#include "platform/data_folder.h"
#include "platform/json.h"
#include "platform/log.h"

namespace platform::prefs {
namespace {

using Entry = Value;

struct Store {
  std::mutex mutex;
  bool loaded = false;
  bool dirty = false;
  uint64_t generation = 0;              // counts the saves staged in actions
  std::set<std::string> wholeFromFile;  // keys read from the file as whole-valued floats
  std::string path;
  Values values;
};

Store& TheStore() {
  static Store store;
  return store;
}

// A float as the shortest decimal that reads back to the same float, so the file shows 0.1
// rather than 0.10000000149011612.
// The store holds a few dozen keys; a file far past that is not read.
constexpr size_t kMaxFileBytes = 4u << 20;

double FloatForJson(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  *r.ptr = '\0';
  return std::strtod(buf, nullptr);
}

// Floats of the file that are whole numbers within int32: GetInt reads them too.
bool WholeInt32(double v) { return v == std::floor(v) && v >= -2147483648.0 && v <= 2147483520.0; }

void LoadLocked(Store& s) {
  if (s.loaded) return;
  s.loaded = true;
  s.dirty = false;
  s.values.clear();
  s.wholeFromFile.clear();
  s.path = PersistentDataPath() + "/prefs.json";
  if (!FileExists(s.path)) return;
  std::string error = "cannot read the file";
  std::optional<Values> values;
  if (std::optional<std::string> text = ReadWholeFile(s.path, kMaxFileBytes, &error)) {
    values = ParseFileText(*text, &error, &s.dirty);
    // Entries dropped: the file as it was is kept beside it before the store rewrites it.
    if (values && s.dirty) {
      const std::string kept = KeepCopyAside(s.path, ".bad", *text);
      if (!kept.empty()) LogWarning("preferences with dropped entries kept at " + kept);
    }
  }
  if (!values) {
    LogWarning("preferences file " + s.path + " unreadable (" + error + "); starting empty");
    const std::string kept = MoveAside(s.path, ".bad");
    if (!kept.empty()) LogWarning("unreadable preferences kept at " + kept);
    return;
  }
  s.values = std::move(*values);
  for (const auto& [key, value] : s.values) {
    if (const float* f = std::get_if<float>(&value); f != nullptr && WholeInt32(*f)) s.wholeFromFile.insert(key);
  }
}

bool IsWholeFromFile(std::string_view key) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.wholeFromFile.count(std::string(key)) > 0;
}

template <class T>
std::optional<T> Get(std::string_view key) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  LoadLocked(s);
  auto it = s.values.find(key);
  if (it == s.values.end()) return std::nullopt;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return std::nullopt;
}

void Set(std::string_view key, Entry value) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  LoadLocked(s);
  s.wholeFromFile.erase(std::string(key));
  auto it = s.values.find(key);
  if (it == s.values.end()) {
    s.values.emplace(std::string(key), std::move(value));
  } else if (it->second == value) {
    return;
  } else {
    it->second = std::move(value);
  }
  s.dirty = true;
}

}  // namespace

int32_t GetInt(std::string_view key, int32_t defaultValue) {
  if (std::optional<int32_t> v = Get<int32_t>(key)) return *v;
  // A whole number the file writes as a float (4.0, by hand or by another tool) reads as that
  // integer; a float the game set stays a float.
  if (std::optional<float> f = Get<float>(key); f && IsWholeFromFile(key)) return static_cast<int32_t>(*f);
  return defaultValue;
}
void SetInt(std::string_view key, int32_t value) { Set(key, value); }
float GetFloat(std::string_view key, float defaultValue) { return Get<float>(key).value_or(defaultValue); }
void SetFloat(std::string_view key, float value) { Set(key, value); }
std::string GetString(std::string_view key, std::string_view defaultValue) {
  return Get<std::string>(key).value_or(std::string(defaultValue));
}
void SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool HasKey(std::string_view key) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  LoadLocked(s);
  return s.values.find(key) != s.values.end();
}

void DeleteKey(std::string_view key) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  LoadLocked(s);
  auto it = s.values.find(key);
  if (it == s.values.end()) return;
  s.values.erase(it);
  s.dirty = true;
}

void DeleteAll() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  LoadLocked(s);
  if (s.values.empty()) return;
  s.values.clear();
  s.dirty = true;
}

bool Save() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  LoadLocked(s);
  if (!s.dirty && FileExists(s.path)) return true;
  if (FileAction::Open()) {
    // Lands with the action; still to be written when the action does not.
    ++s.generation;
    FileAction joined("preferences");
    joined.Stage(s.path, FileText(s.values), [generation = s.generation](bool landed) {
      Store& store = TheStore();
      std::lock_guard<std::mutex> relock(store.mutex);
      if (!landed && store.generation == generation) store.dirty = true;
    });
    s.dirty = false;
    return true;
  }
  if (!WriteFileAtomic(s.path, FileText(s.values))) {
    Log("preferences not saved to " + s.path);
    return false;
  }
  s.dirty = false;
  return true;
}

void Reload() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.loaded = false;
  s.dirty = false;
  s.values.clear();
}

std::string FilePath() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  LoadLocked(s);
  return s.path;
}

std::optional<Values> ParseFileText(std::string_view text, std::string* error, bool* dropped) {
  std::optional<Json> json = ParseJson(text, error);
  if (!json) return std::nullopt;
  if (!json->is_object()) {
    if (error != nullptr) *error = "not a JSON object";
    return std::nullopt;
  }
  Values values;
  for (const auto& [key, value] : json->items()) {
    if (value.is_number_integer()) {
      const auto wide = value.get<int64_t>();
      const bool fits = value.is_number_unsigned()
                            ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                            : wide >= std::numeric_limits<int32_t>::min() && wide <= std::numeric_limits<int32_t>::max();
      if (fits) {
        values[key] = static_cast<int32_t>(wide);
        continue;
      }
    } else if (value.is_number_float()) {
      const auto wide = value.get<double>();
      if (std::fabs(wide) <= std::numeric_limits<float>::max()) {
        values[key] = static_cast<float>(wide);
        continue;
      }
    } else if (value.is_string()) {
      values[key] = value.get<std::string>();
      continue;
    }
    LogWarning("preferences: dropped key " + QuoteForLog(key) + " = " + QuoteForLog(value.dump()) +
               " (not an int32, a float or a text)");
    if (dropped != nullptr) *dropped = true;
  }
  return values;
}

std::string FileText(const Values& values) {
  Json j = Json::object();
  for (const auto& [key, value] : values) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
      j[key] = *i;
    } else if (const auto* f = std::get_if<float>(&value)) {
      if (std::isfinite(*f)) j[key] = FloatForJson(*f);
    } else {
      j[key] = std::get<std::string>(value);
    }
  }
  return DumpJson(j, 1);
}

}  // namespace platform::prefs
