#pragma once
// The tuning values: one record of remotely tunable numbers with their defaults, and its JSON
// form (the text under the remote key "sort_data").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Each number's range is beside its default: a remote value outside it is refused (the current
// value stays, with a log line), so that a reward doubled or multiplied never leaves 32 bits and
// a divisor is never 0.
struct RemoteData {
  // Interstitial placements allowed.
  bool mainMenu = false;
  bool levelComplete = true;
  bool pause = false;
  bool play = false;
  bool restart = false;
  int32_t notificationTime = 1440;     // 1 .. 43200; minutes in the background before the reminder
  int32_t inter_first_level = 2;       // 0 .. 10000
  float inter_first_delay = 60.0f;     // 0 .. 3600; seconds of real time since start
  float inter_pause_after_RV = 90.0f;  // 0 .. 3600; seconds of game time after a rewarded video
  // Level completion gems by star band.
  int32_t level_up_gems = 50;              // 0 .. 10000
  int32_t level_up_gems_2_stars = 37;      // 0 .. 10000
  int32_t level_up_gems_1_star = 25;       // 0 .. 10000
  int32_t giftbox_fill_after_levels = 10;  // 1 .. 100
  int32_t spin_wheel_time = 24;            // 1 .. 720; hours
  // Gem prices.
  int32_t gems_undo = 25;         // 0 .. 100000
  int32_t gems_hint = 35;         // 0 .. 100000
  int32_t gems_addTube = 75;      // 0 .. 100000
  int32_t gems_skip = 200;        // 0 .. 100000
  int32_t gems_skin_reward = 50;  // 0 .. 10000
  // Offers.
  int32_t special_undo = 5;     // 0 .. 1000
  int32_t special_hint = 5;     // 0 .. 1000
  int32_t special_skip = 5;     // 0 .. 1000
  int32_t special_addTube = 5;  // 0 .. 1000
  int32_t special_gems = 400;   // 0 .. 100000
  int32_t jumbo_undo = 12;      // 0 .. 1000
  int32_t jumbo_hint = 12;      // 0 .. 1000
  int32_t jumbo_skip = 12;      // 0 .. 1000
  int32_t jumbo_addTube = 12;   // 0 .. 1000
  int32_t jumbo_gems = 1000;    // 0 .. 100000
  int32_t mega_undo = 25;       // 0 .. 1000
  int32_t mega_hint = 25;       // 0 .. 1000
  int32_t mega_skip = 25;       // 0 .. 1000
  int32_t mega_addTube = 25;    // 0 .. 1000
  int32_t mega_gems = 2500;     // 0 .. 100000
  // Store packs.
  int32_t fistOfGems = 800;              // 0 .. 100000
  int32_t potOfGems = 2000;              // 0 .. 100000
  int32_t sackOfGems = 3000;             // 0 .. 100000
  int32_t chestOfGems = 4500;            // 0 .. 100000
  int32_t hint_shop = 20;                // 0 .. 1000
  int32_t undo_shop = 30;                // 0 .. 1000
  int32_t skipLevel_shop = 10;           // 0 .. 1000
  int32_t addTube_shop = 10;             // 0 .. 1000
  int32_t gems_skin_unlock = 250;        // 0 .. 100000
  int32_t key_in_tube_after_level = 50;  // 0 .. 100; per cent chance of a key on a tube

  bool operator==(const RemoteData&) const = default;
};

inline constexpr int kRemoteDataFieldCount = 44;

namespace remote_data_json {

// Compact JSON text with every member in declaration order (also the record's text form in
// log lines).
std::string Write(const RemoteData& data);

// A record from JSON text: members absent from the text keep their defaults, unknown members
// are ignored, and a member of the wrong type (a bool field given a number, an int field given
// a fraction or a number outside 32 bits) keeps its default with a log line. nullopt (with the
// reason) when the text is not JSON or not a JSON object; an empty text is not JSON.
std::optional<RemoteData> Read(std::string_view text, std::string* error = nullptr);

// The range of a number field by name (the bounds written beside the defaults); nullopt for a
// bool field or an unknown name.
struct FieldRange {
  double lo, hi;
};
std::optional<FieldRange> RangeOf(std::string_view name);

// Remote values are outside input: a number outside its range (a negative price that would turn
// a charge into a grant, a reward that overflows when doubled) is put back to its value in
// `current` with a log line. Returns how many were.
int KeepCurrentForOutOfRange(RemoteData& data, const RemoteData& current);

}  // namespace remote_data_json
