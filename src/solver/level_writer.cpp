#include "solver/level_writer.h"

#include <algorithm>
#include <cmath>

#include "platform/data_folder.h"
#include "platform/log.h"
#include "solver/level_generator.h"

LevelWriter* LevelWriter::instance = nullptr;

namespace {

// The file names begin with a slash, so plain joining gives a full path.
std::string DataFile(const char* name) { return platform::PersistentDataPath() + name; }

// A stars entry takes about 40 bytes: this is far past any catalogue.
using levels_json::kMaxStarsFileBytes;

}  // namespace

LevelWriter::~LevelWriter() {
  // A writer that Start refused also ends here and must not unregister the live one.
  if (instance == this) instance = nullptr;
}

bool LevelWriter::Start() {
  if (instance != nullptr && instance != this) return false;
  instance = this;
  // The order matters: LoadStarsData falls back on InitStarsList, which makes one record for each
  // level in levelsData.
  levelsData = LoadLevelsData();
  starsData = LoadStarsData();
  perfectLevels = LoadPerfectLevels();
  return true;
}

LevelsData LevelWriter::LoadLevelsData() {
  std::string why;
  if (levelsTextAsset) {
    if (auto data = levels_json::ReadLevelsData(*levelsTextAsset, &why)) return std::move(*data);
    platform::LogWarning("The shipped level catalogue is not a valid catalogue (" + why + "); no levels loaded");
    return LevelsData{};
  }
  const std::string path = DataFile(kLevelsFile);
  platform::Log("Levels loaded from persistentDataPath " + path);
  if (!platform::FileExists(path)) return LevelsData{};
  const auto text = platform::ReadWholeFile(path, levels_json::kMaxCatalogueBytes, &why);
  if (!text) {
    platform::LogWarning("Level catalogue " + path + " cannot be read (" + why + "); no levels loaded");
    return LevelsData{};
  }
  if (auto data = levels_json::ReadLevelsData(*text, &why)) return std::move(*data);
  platform::LogWarning("Level catalogue " + path + " is not a valid catalogue (" + why + "); no levels loaded");
  return LevelsData{};
}

StarsLevels LevelWriter::InitStarsList() const {
  StarsLevels stars;
  stars.stars.reserve(levelsData.levels.size());
  for (const LevelContainers& level : levelsData.levels) stars.stars.push_back(StarsData{level.levelNumber, 0.0f});
  return stars;
}

StarsLevels LevelWriter::LoadStarsData() {
  const std::string path = DataFile(kStarsFile);
  if (!platform::FileExists(path)) return InitStarsList();
  platform::Log("Stars loaded from persistentDataPath " + path);
  std::string why;
  if (const auto text = platform::ReadWholeFile(path, kMaxStarsFileBytes, &why)) {
    // A failed read and a failed parse both leave their reason in `why` and go on to the same
    // fallback below.
    if (auto data = levels_json::ReadStarsLevels(*text, &why)) return std::move(*data);
  }
  platform::LogWarning("Stars file " + path + " is not a valid stars file (" + why + "); star records start at 0");
  // Kept beside it, as an unreadable profile is, before the next stored value replaces it.
  const std::string kept = platform::MoveAside(path, ".bad");
  if (!kept.empty()) platform::Log("unreadable stars file kept at " + kept);
  return InitStarsList();
}

PerfectLevels LevelWriter::LoadPerfectLevels() {
  const std::string path = DataFile(kPerfectFile);
  if (!platform::FileExists(path)) return PerfectLevels{};
  std::string why;
  // Shares the stars file's limit: 16u << 20 is 16,777,216 bytes.
  if (const auto text = platform::ReadWholeFile(path, kMaxStarsFileBytes, &why)) {
    if (auto data = levels_json::ReadPerfectLevels(*text, &why)) {
      platform::Log("Perfect levels loaded from persistentDataPath " + path);
      return std::move(*data);
    }
  }
  platform::LogWarning("Perfect levels file " + path + " is not valid (" + why + "); no level is marked perfect");
  const std::string kept = platform::MoveAside(path, ".bad");
  if (!kept.empty()) platform::Log("unreadable perfect levels file kept at " + kept);
  return PerfectLevels{};
}

bool LevelWriter::IsPerfect(int32_t level) const {
  // The binary search needs the list in ascending order, which WritePerfectLevel keeps when it
  // inserts.
  return std::binary_search(perfectLevels.levels.begin(), perfectLevels.levels.end(), level);
}

void LevelWriter::WritePerfectLevel(int32_t level) {
  if (level < 0 || level > levels_json::kMaxLevelNumber || IsPerfect(level)) return;
  auto& levels = perfectLevels.levels;
  levels.insert(std::upper_bound(levels.begin(), levels.end(), level), level);
  const std::string path = DataFile(kPerfectFile);
  if (platform::WriteFileAtomic(path, levels_json::WritePerfectLevels(perfectLevels))) {
    platform::Log("Perfect levels saved at " + path);
  } else {
    platform::Log("Perfect levels not saved at " + path);
  }
}

void LevelWriter::WriteLevelsData(const LevelsData& data) {
  const std::string path = DataFile(kLevelsFile);
  if (platform::WriteFileAtomic(path, levels_json::WriteLevelsData(data))) {
    platform::Log("Levels data saved at " + path);
  } else {
    platform::Log("Levels data not saved at " + path);
  }
}

void LevelWriter::WriteStarsData(int32_t level, float starsValue) {
  if (!starsData) starsData = InitStarsList();
  // A stars file from a smaller catalogue grows to the catalogue, so later levels are recorded.
  const size_t catalogue = levelsData.levels.size();
  if (level >= 0 && static_cast<size_t>(level) >= starsData->stars.size() && static_cast<size_t>(level) < catalogue) {
    for (size_t i = starsData->stars.size(); i < catalogue; ++i) {
      starsData->stars.push_back(StarsData{levelsData.levels[i].levelNumber, 0.0f});
    }
  }
  if (level >= 0 && static_cast<size_t>(level) < starsData->stars.size()) {
    if (std::isfinite(starsValue)) {
      starsData->stars[static_cast<size_t>(level)].starsValue = levels_json::ClampStarsValue(starsValue);
    } else {
      // JSON has no NaN or infinity: storing one would make the whole file unreadable.
      platform::LogWarning("Star value for level " + std::to_string(level) + " is not a number; not stored");
    }
  }
  const std::string path = DataFile(kStarsFile);
  if (platform::WriteFileAtomic(path, levels_json::WriteStarsLevels(*starsData))) {
    platform::Log("Stars data saved at " + path);
  } else {
    platform::Log("Stars data not saved at " + path);
  }
}

void LevelWriter::StartLevelWriter(bool start) {
  levelWriterStarted = start;
  // The first step takes the board already on show, at once; later steps wait for scene loads.
  if (start) Run();
}

void LevelWriter::OnSceneLoaded() {
  if (levelWriterStarted && host_.runLater) host_.runLater(kRunDelay);
}

void LevelWriter::Run() {
  if (!HasHost()) {
    platform::LogWarning("Level writer has no game scene to run on");
    return;
  }
  const BoardState* board = host_.board();
  if (board == nullptr || board->tubes.empty()) {
    // No board was built (no level due, or one refused): nothing to keep, and no scene load
    // follows, so the chain of steps ends here.
    platform::LogWarning("Level writer: no board to keep; the tool stops");
    return;
  }
  LevelContainers level;
  level.levelNumber = NextLevelNumber(levelsData);
  level.starsEarned = 0;
  level.containerCount = board->TubeCount();
  level.itemCount = board->itemCount;
  // The deal: the filled tubes' balls, bottom first, in tube order (the board builder's order).
  for (int t = 0; t < board->itemCount && t < board->TubeCount(); ++t) {
    const std::vector<ColorCode>& balls = board->tubes[static_cast<size_t>(t)].balls;
    level.items.insert(level.items.end(), balls.begin(), balls.end());
  }
  if (!host_.solve || !host_.solve()) {
    if (host_.dealAgain) host_.dealAgain();
    return;
  }
  const int32_t number = level.levelNumber;
  levelsData.levels.push_back(std::move(level));
  if (number >= levelsToWrite) {
    WriteLevelsData(levelsData);
    return;
  }
  if (host_.nextLevel) host_.nextLevel();
}
