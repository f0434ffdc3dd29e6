// Files the game reads at start in a hostile form: far larger than any the game writes (a sparse
// file, so it costs no disk), a FIFO that nobody writes, a link to an endless device. Each is
// refused with a clear line, without reading it or waiting on it, and the game starts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "board/levels_data.h"
#include "content/runner.h"
#include "folder_fixture.h"

namespace {

using HostileFiles = FolderTest;

constexpr off_t kHuge = 440LL << 20;
// Closed at once: the address of a service that is down.
constexpr const char* kDown = "http://127.0.0.1:9/";

struct Form {
  const char* name;
  std::function<bool(const std::string& path)> make;
};

const Form kForms[] = {
    {"440 MB", [](const std::string& p) { return std::ofstream(p).good() && ::truncate(p.c_str(), kHuge) == 0; }},
    {"a FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
    {"a link to /dev/zero", [](const std::string& p) { return ::symlink("/dev/zero", p.c_str()) == 0; }},
};

TEST_F(HostileFiles, EachFileTheGameReadsAtStartIsRefusedWithAClearLine) {
  struct File {
    const char* name;  // in the data folder, or the catalogue given to the game
    const char* said;  // the start of the line that refuses it
  };
  const File files[] = {
      {"services.json", "services.json not read"},           {"RemoteConfig.json", "Remote config cache"},
      {"analytics_queue.jsonl", "Analytics queue"},          {"AdsPlacementData.txt", "AdsPlacementData cache"},
      {"catalogue.json", "Cannot read the level catalogue"},
  };
  for (const File& f : files) {
    for (const Form& form : kForms) {
      SCOPED_TRACE(std::string(f.name) + " as " + form.name);
      const std::string dir = Path(std::string(f.name) + "-" + std::to_string(&form - kForms));
      std::filesystem::create_directories(dir);
      const bool catalogue = std::string(f.name) == "catalogue.json";
      const std::string path = catalogue ? Path("catalogue.json") : dir + "/" + f.name;
      std::filesystem::remove(path);
      ASSERT_TRUE(form.make(path));
      content::RunnerOptions o;
      o.dataDir = dir;
      o.catalogueFile = catalogue ? path : std::string(TUBESORT_SOURCE_DIR) + "/tests/scene/data/levels_small.json";
      o.prefs = {{"IsTutorialOn", "0"}, {"EulaAccepted", "1"}};
      o.remoteConfigUrl = o.adsPlacementUrl = kDown;
      o.analyticsUrls = {kDown};
      std::string log;
      {
        content::Runner runner(o);
        EXPECT_TRUE(runner.Start());
        // The placement data's answer comes from a worker thread.
        for (int i = 0; i < 100 && log.find(f.said) == std::string::npos; ++i) {
          for (const std::string& line : runner.TakeLog()) log += line + "\n";
          if (log.find(f.said) == std::string::npos) ::usleep(20000);
          runner.Frames(1);
        }
      }
      const size_t at = log.find(f.said);
      ASSERT_NE(at, std::string::npos) << log;
      const std::string line = log.substr(at, log.find('\n', at) - at);
      EXPECT_TRUE(line.find("more than the") != std::string::npos || line.find("not a regular file") != std::string::npos)
          << line;
    }
  }
}

TEST_F(HostileFiles, ACatalogueIsBoundSoThatItsStarsFileReadsBack) {
  // The widest entries the stars file can hold, one per level of the largest catalogue.
  StarsLevels stars;
  stars.stars.assign(levels_json::kMaxCatalogueLevels, StarsData{-levels_json::kMaxLevelNumber, 1.0f / 3.0f});
  const std::string text = levels_json::WriteStarsLevels(stars);
  EXPECT_LE(text.size(), levels_json::kMaxStarsFileBytes);
  EXPECT_TRUE(levels_json::ReadStarsLevels(text));
  // One level more is refused, empty levels as well.
  std::string levels = "{\"levels\":[{}";
  for (size_t i = 1; i <= levels_json::kMaxCatalogueLevels; ++i) levels += ",{}";
  levels += "]}";
  std::string why;
  EXPECT_FALSE(levels_json::ReadLevelsData(levels, &why));
  EXPECT_NE(why.find("more than 250000 entries"), std::string::npos) << why;
}

}  // namespace
