#pragma once
// The level catalogue and the stars file: plain records and their JSON form.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/color_code.h"
#include "board/level_records.h"

struct StarsData {
  int levelNumber = 0;
  float starsValue = 0.0f;
};

struct StarsLevels {
  std::vector<StarsData> stars;
};

// The levels won in the least possible number of moves: catalogue positions, ascending, each
// once. Kept beside the stars in a file of its own.
struct PerfectLevels {
  std::vector<int> levels;
};

namespace levels_json {

// Level numbers beyond this (in either sign) are refused when a catalogue or stars file is
// read: far past any catalogue, and safe from overflow wherever a number is shown or offset.
inline constexpr int kMaxLevelNumber = 1'000'000;

// The stars file is not read past this size. A catalogue holds at most kMaxCatalogueLevels
// levels, so that the stars file written for it (an entry of at most 58 bytes per level) stays
// within that size; its text is not read past kMaxCatalogueBytes (the JSON reader's own cap).
inline constexpr size_t kMaxStarsFileBytes = 16u << 20;
inline constexpr size_t kMaxCatalogueLevels = 250'000;
inline constexpr size_t kMaxCatalogueBytes = 16u << 20;

// A star value within 0 .. 1 (NaN as 0): what the stars file stores.
float ClampStarsValue(float value);

// Compact JSON text in the catalogue / stars file format (keys in declaration order).
std::string WriteLevelsData(const LevelsData& data);
std::string WriteStarsLevels(const StarsLevels& data);

// Strict readers: keys by name in any order, missing keys keep their defaults; invalid JSON or
// a wrong type anywhere refuses the whole document (nullopt) with the reason in `error`.
std::optional<LevelsData> ReadLevelsData(std::string_view text, std::string* error = nullptr);
std::optional<StarsLevels> ReadStarsLevels(std::string_view text, std::string* error = nullptr);

// {"levels": [0, 4, 7]}. The reader refuses anything else: a position outside 0 .. the level
// number limit, a position twice, or positions out of order.
std::string WritePerfectLevels(const PerfectLevels& data);
std::optional<PerfectLevels> ReadPerfectLevels(std::string_view text, std::string* error = nullptr);

}  // namespace levels_json
