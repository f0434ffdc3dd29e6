/*
 * Converts the tuning record to and from JSON, driven by one table that pairs each JSON key with a
 * record member. Write, Read and KeepDefaultsForNegatives all walk that table, so a new value
 * needs its handling in one place. Read starts from the built-in defaults and overwrites just the
 * members with a usable value; KeepDefaultsForNegatives is a separate step that callers run before
 * publishing.
 */
#include "services/remote_data.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/json.h"
#include "platform/log.h"

namespace {

// Exactly one of the three member pointers is set, and it tells the value's type. The loops test
// b, then i, and take f for granted otherwise, so an entry with none set would be used as a float
// through a null pointer.
struct Field {
  const char* name;
  bool RemoteData::*b = nullptr;
  int32_t RemoteData::*i = nullptr;
  float RemoteData::*f = nullptr;
};

constexpr Field B(const char* n, bool RemoteData::*m) { return {n, m, nullptr, nullptr}; }
constexpr Field I(const char* n, int32_t RemoteData::*m) { return {n, nullptr, m, nullptr}; }
constexpr Field F(const char* n, float RemoteData::*m) { return {n, nullptr, nullptr, m}; }

using R = RemoteData;
// The names are the keys of the remote text: renaming one here makes Read miss the value and keep
// the default. Too many entries do not compile, but too few leave empty ones at the end, so the
// count constant must change together with the table.
constexpr std::array<Field, kRemoteDataFieldCount> kFields = {
    B("mainMenu", &R::mainMenu),
    B("levelComplete", &R::levelComplete),
    B("pause", &R::pause),
    B("play", &R::play),
    B("restart", &R::restart),
    I("notificationTime", &R::notificationTime),
    I("inter_first_level", &R::inter_first_level),
    F("inter_first_delay", &R::inter_first_delay),
    F("inter_pause_after_RV", &R::inter_pause_after_RV),
    I("level_up_gems", &R::level_up_gems),
    I("level_up_gems_2_stars", &R::level_up_gems_2_stars),
    I("level_up_gems_1_star", &R::level_up_gems_1_star),
    I("giftbox_fill_after_levels", &R::giftbox_fill_after_levels),
    I("spin_wheel_time", &R::spin_wheel_time),
    I("gems_undo", &R::gems_undo),
    I("gems_hint", &R::gems_hint),
    I("gems_addTube", &R::gems_addTube),
    I("gems_skip", &R::gems_skip),
    I("gems_skin_reward", &R::gems_skin_reward),
    I("special_undo", &R::special_undo),
    I("special_hint", &R::special_hint),
    I("special_skip", &R::special_skip),
    I("special_addTube", &R::special_addTube),
    I("special_gems", &R::special_gems),
    I("jumbo_undo", &R::jumbo_undo),
    I("jumbo_hint", &R::jumbo_hint),
    I("jumbo_skip", &R::jumbo_skip),
    I("jumbo_addTube", &R::jumbo_addTube),
    I("jumbo_gems", &R::jumbo_gems),
    I("mega_undo", &R::mega_undo),
    I("mega_hint", &R::mega_hint),
    I("mega_skip", &R::mega_skip),
    I("mega_addTube", &R::mega_addTube),
    I("mega_gems", &R::mega_gems),
    I("fistOfGems", &R::fistOfGems),
    I("potOfGems", &R::potOfGems),
    I("sackOfGems", &R::sackOfGems),
    I("chestOfGems", &R::chestOfGems),
    I("hint_shop", &R::hint_shop),
    I("undo_shop", &R::undo_shop),
    I("skipLevel_shop", &R::skipLevel_shop),
    I("addTube_shop", &R::addTube_shop),
    I("gems_skin_unlock", &R::gems_skin_unlock),
    I("key_in_tube_after_level", &R::key_in_tube_after_level),
};

// The shortest decimal of a float, so 0.1f is written 0.1.
double FloatForJson(float f) {
  char buf[32];
  // Widening 0.1f directly would give 0.10000000149011612; going through the text "0.1" gives the
  // double nearest to 0.1. The buffer leaves room for the terminator that strtod needs and
  // to_chars does not write.
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  *r.ptr = '\0';
  return std::strtod(buf, nullptr);
}

std::optional<int32_t> AsInt32(const platform::Json& v) {
  if (v.is_number_integer()) {
    // Unsigned values are checked in their own type, since a very large one would turn negative
    // when read as int64_t. For example 3000000000 is above 2147483647 and is refused, not
    // wrapped.
    if (v.is_number_unsigned()) {
      const auto u = v.get<uint64_t>();
      if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(u);
      return std::nullopt;
    }
    const auto w = v.get<int64_t>();
    if (w >= std::numeric_limits<int32_t>::min() && w <= std::numeric_limits<int32_t>::max()) return static_cast<int32_t>(w);
    return std::nullopt;
  }
  if (v.is_number_float()) {
    // 50.0 is the number 50; 50.5 is not an int.
    const double d = v.get<double>();
    // The range is checked before the cast because converting an out-of-range double to an integer
    // is undefined behaviour.
    if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int32_t>::min() &&
        d <= std::numeric_limits<int32_t>::max()) {
      return static_cast<int32_t>(d);
    }
  }
  return std::nullopt;
}

// Accepts whole numbers too, so 30 is fine for a float member. A number beyond the float range,
// such as 1e39, is refused rather than turned into infinity.
std::optional<float> AsFloat(const platform::Json& v) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

}  // namespace

namespace remote_data_json {

std::string Write(const RemoteData& data) {
  platform::Json j = platform::Json::object();
  for (const Field& f : kFields) {
    if (f.b != nullptr) {
      j[f.name] = data.*f.b;
    } else if (f.i != nullptr) {
      j[f.name] = data.*f.i;
    } else {
      // Booleans and integers are written as they are; only floats need the detour through their
      // shortest text.
      j[f.name] = FloatForJson(data.*f.f);
    }
  }
  return platform::DumpJson(j);
}

// Only text that is not a JSON object fails as a whole. A missing key is skipped silently, and a
// value of the wrong type costs just that one member its value. The error pointer may be null.
std::optional<RemoteData> Read(std::string_view text, std::string* error) {
  std::optional<platform::Json> j = platform::ParseJson(text, error);
  if (!j) return std::nullopt;
  if (!j->is_object()) {
    if (error != nullptr) *error = "not a JSON object";
    return std::nullopt;
  }
  RemoteData data;
  for (const Field& f : kFields) {
    auto it = j->find(f.name);
    if (it == j->end()) continue;
    bool ok = false;
    if (f.b != nullptr) {
      // No conversion is made: 1 or "true" is not accepted for a boolean.
      if (it->is_boolean()) {
        data.*f.b = it->get<bool>();
        ok = true;
      }
    } else if (f.i != nullptr) {
      if (auto v = AsInt32(*it)) {
        data.*f.i = *v;
        ok = true;
      }
    } else if (auto v = AsFloat(*it)) {
      data.*f.f = *v;
      ok = true;
    }
    if (!ok) platform::LogWarning(std::string("remote data: ") + f.name + " has a value of the wrong type; default kept");
  }
  return data;
}

// Works in place and returns how many members were reset. With gems_hint at -5 and the rest valid,
// that member gets its default and the result is 1; zero is kept as a valid value.
int KeepDefaultsForNegatives(RemoteData& data) {
  const RemoteData defaults;
  int kept = 0;
  for (const Field& f : kFields) {
    std::string value;
    if (f.i != nullptr && data.*f.i < 0) {
      // The bad value is turned into text before it is overwritten, since the warning below still
      // shows it.
      value = std::to_string(data.*f.i);
      data.*f.i = defaults.*f.i;
    } else if (f.f != nullptr && data.*f.f < 0) {
      value = std::to_string(data.*f.f);
      data.*f.f = defaults.*f.f;
    } else {
      // Booleans and values that are not negative end here, without being counted or logged.
      continue;
    }
    ++kept;
    platform::LogWarning(std::string("remote data: ") + f.name + " is negative (" + value + "); default kept");
  }
  return kept;
}

}  // namespace remote_data_json
