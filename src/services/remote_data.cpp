#include "services/remote_data.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/json.h"
#include "platform/log.h"

namespace {

struct Field {
  const char* name;
  bool RemoteData::*b = nullptr;
  int32_t RemoteData::*i = nullptr;
  float RemoteData::*f = nullptr;
  double lo = 0, hi = 0;
};

constexpr Field B(const char* n, bool RemoteData::*m) { return {n, m, nullptr, nullptr}; }
constexpr Field I(const char* n, int32_t RemoteData::*m, double lo, double hi) { return {n, nullptr, m, nullptr, lo, hi}; }
constexpr Field F(const char* n, float RemoteData::*m, double lo, double hi) { return {n, nullptr, nullptr, m, lo, hi}; }

using R = RemoteData;
constexpr std::array<Field, kRemoteDataFieldCount> kFields = {
    B("mainMenu", &R::mainMenu),
    B("levelComplete", &R::levelComplete),
    B("pause", &R::pause),
    B("play", &R::play),
    B("restart", &R::restart),
    I("notificationTime", &R::notificationTime, 1, 43200),
    I("inter_first_level", &R::inter_first_level, 0, 10000),
    F("inter_first_delay", &R::inter_first_delay, 0, 3600),
    F("inter_pause_after_RV", &R::inter_pause_after_RV, 0, 3600),
    I("level_up_gems", &R::level_up_gems, 0, 10000),
    I("level_up_gems_2_stars", &R::level_up_gems_2_stars, 0, 10000),
    I("level_up_gems_1_star", &R::level_up_gems_1_star, 0, 10000),
    I("giftbox_fill_after_levels", &R::giftbox_fill_after_levels, 1, 100),
    I("spin_wheel_time", &R::spin_wheel_time, 1, 720),
    I("gems_undo", &R::gems_undo, 0, 100000),
    I("gems_hint", &R::gems_hint, 0, 100000),
    I("gems_addTube", &R::gems_addTube, 0, 100000),
    I("gems_skip", &R::gems_skip, 0, 100000),
    I("gems_skin_reward", &R::gems_skin_reward, 0, 10000),
    I("special_undo", &R::special_undo, 0, 1000),
    I("special_hint", &R::special_hint, 0, 1000),
    I("special_skip", &R::special_skip, 0, 1000),
    I("special_addTube", &R::special_addTube, 0, 1000),
    I("special_gems", &R::special_gems, 0, 100000),
    I("jumbo_undo", &R::jumbo_undo, 0, 1000),
    I("jumbo_hint", &R::jumbo_hint, 0, 1000),
    I("jumbo_skip", &R::jumbo_skip, 0, 1000),
    I("jumbo_addTube", &R::jumbo_addTube, 0, 1000),
    I("jumbo_gems", &R::jumbo_gems, 0, 100000),
    I("mega_undo", &R::mega_undo, 0, 1000),
    I("mega_hint", &R::mega_hint, 0, 1000),
    I("mega_skip", &R::mega_skip, 0, 1000),
    I("mega_addTube", &R::mega_addTube, 0, 1000),
    I("mega_gems", &R::mega_gems, 0, 100000),
    I("fistOfGems", &R::fistOfGems, 0, 100000),
    I("potOfGems", &R::potOfGems, 0, 100000),
    I("sackOfGems", &R::sackOfGems, 0, 100000),
    I("chestOfGems", &R::chestOfGems, 0, 100000),
    I("hint_shop", &R::hint_shop, 0, 1000),
    I("undo_shop", &R::undo_shop, 0, 1000),
    I("skipLevel_shop", &R::skipLevel_shop, 0, 1000),
    I("addTube_shop", &R::addTube_shop, 0, 1000),
    I("gems_skin_unlock", &R::gems_skin_unlock, 0, 100000),
    I("key_in_tube_after_level", &R::key_in_tube_after_level, 0, 100),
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

std::optional<FieldRange> RangeOf(std::string_view name) {
  for (const Field& f : kFields) {
    if (name == f.name && f.b == nullptr) return FieldRange{f.lo, f.hi};
  }
  return std::nullopt;
}

int KeepCurrentForOutOfRange(RemoteData& data, const RemoteData& current) {
  int kept = 0;
  for (const Field& f : kFields) {
    if (f.b != nullptr) continue;
    const double v = f.i != nullptr ? static_cast<double>(data.*f.i) : static_cast<double>(data.*f.f);
    if (v >= f.lo && v <= f.hi) continue;
    std::string value = f.i != nullptr ? std::to_string(data.*f.i) : std::to_string(data.*f.f);
    if (f.i != nullptr) {
      data.*f.i = current.*f.i;
    } else {
      data.*f.f = current.*f.f;
    }
    ++kept;
    char range[64];
    std::snprintf(range, sizeof range, "%g .. %g", f.lo, f.hi);
    platform::LogWarning(std::string("remote data: ") + f.name + " = " + value + " is outside " + range +
                         "; the current value stays");
  }
  return kept;
}

}  // namespace remote_data_json
