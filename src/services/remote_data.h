#pragma once
// The tuning values: one record of remotely tunable numbers with their defaults, and its JSON
// form (the text under the remote key "sort_data").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct RemoteData {
  // Interstitial placements allowed.
  bool mainMenu = false;
  bool levelComplete = true;
  bool pause = false;
  bool play = false;
  bool restart = false;
  int32_t notificationTime = 1440;  // minutes in the background before the reminder
  int32_t inter_first_level = 2;
  float inter_first_delay = 60.0f;     // seconds of real time since start
  float inter_pause_after_RV = 90.0f;  // seconds of game time after a rewarded video
  // Level completion gems by star band.
  int32_t level_up_gems = 50;
  int32_t level_up_gems_2_stars = 37;
  int32_t level_up_gems_1_star = 25;
  int32_t giftbox_fill_after_levels = 10;
  int32_t spin_wheel_time = 24;  // hours
  // Gem prices.
  int32_t gems_undo = 25;
  int32_t gems_hint = 35;
  int32_t gems_addTube = 75;
  int32_t gems_skip = 200;
  int32_t gems_skin_reward = 50;
  // Offers.
  int32_t special_undo = 5;
  int32_t special_hint = 5;
  int32_t special_skip = 5;
  int32_t special_addTube = 5;
  int32_t special_gems = 400;
  int32_t jumbo_undo = 12;
  int32_t jumbo_hint = 12;
  int32_t jumbo_skip = 12;
  int32_t jumbo_addTube = 12;
  int32_t jumbo_gems = 1000;
  int32_t mega_undo = 25;
  int32_t mega_hint = 25;
  int32_t mega_skip = 25;
  int32_t mega_addTube = 25;
  int32_t mega_gems = 2500;
  // Store packs.
  int32_t fistOfGems = 800;
  int32_t potOfGems = 2000;
  int32_t sackOfGems = 3000;
  int32_t chestOfGems = 4500;
  int32_t hint_shop = 20;
  int32_t undo_shop = 30;
  int32_t skipLevel_shop = 10;
  int32_t addTube_shop = 10;
  int32_t gems_skin_unlock = 250;
  int32_t key_in_tube_after_level = 50;  // per cent chance of a key on a tube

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

// Remote values are outside input: every field is a count, a price, a duration or a chance, so a
// negative one (a negative gem price would turn a charge into a grant) is put back to its
// default with a log line. Returns how many were.
int KeepDefaultsForNegatives(RemoteData& data);

}  // namespace remote_data_json
