#include "levels/level_writer_link.h"

#include "platform/data_folder.h"
#include "platform/log.h"

namespace level_writer_link {
namespace {

LevelsData& CatalogueStore() {
  static LevelsData data;
  return data;
}

StarsLevels& StarsStore() {
  static StarsLevels data;
  return data;
}

StarsLevels InitStarsList() {
  StarsLevels stars;
  for (const LevelContainers& l : CatalogueStore().levels) stars.stars.push_back(StarsData{l.levelNumber, 0.0f});
  return stars;
}

std::string StarsPath() { return platform::PersistentDataPath() + "/StarsData.json"; }

}  // namespace

LevelsData& Catalogue() { return CatalogueStore(); }
StarsLevels& Stars() { return StarsStore(); }

void LoadCatalogueText(const std::string& text) {
  std::string error;
  std::optional<LevelsData> data = levels_json::ReadLevelsData(text, &error);
  if (!data) {
    platform::LogWarning("Level catalogue refused, playing an empty catalogue: " + error);
    data = LevelsData{};
  }
  CatalogueStore() = std::move(*data);

  const std::string path = StarsPath();
  if (platform::FileExists(path)) {
    platform::Log("Stars loaded from persistentDataPath " + path);
    std::optional<std::string> stars = platform::ReadWholeFile(path);
    std::optional<StarsLevels> parsed = stars ? levels_json::ReadStarsLevels(*stars, &error) : std::nullopt;
    if (parsed) {
      StarsStore() = std::move(*parsed);
      return;
    }
    platform::LogWarning("Stars file refused, starting new star records: " + error);
  }
  StarsStore() = InitStarsList();
}

void WriteStarsData(int level, float starsValue) {
  StarsLevels& stars = StarsStore();
  if (stars.stars.empty() && !CatalogueStore().levels.empty()) stars = InitStarsList();
  if (level >= 0 && level < static_cast<int>(stars.stars.size())) stars.stars[static_cast<size_t>(level)].starsValue = starsValue;
  const std::string path = StarsPath();
  if (platform::WriteFileAtomic(path, levels_json::WriteStarsLevels(stars))) platform::Log("Stars data saved at " + path);
}

void StartLevelWriter(bool /*start*/) { platform::Log("The level writer tool is not part of this run"); }

}  // namespace level_writer_link
