// Game code reaches the scene's pieces and the managers that outlive the scenes through the
// scene context. The managers keep their static self-pointers (`GameManager::GM`,
// `AdsManagerSort::instance`, ...), but a read of one outside its own class happens only at the
// places listed here, each commented at the read with why it must be static.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSrc = fs::path(TUBESORT_SOURCE_DIR) / "src";

// The reads kept, by file (relative to src/) and count; the list only shrinks.
const std::map<std::string, int> kKept = {
    {"presentation/audio_manager.h", 1},     // PlaySound: the sound helper of every screen
    {"services/analytic_events_sort.h", 1},  // LogCustomEvent: the one-word events helper
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool GameCode(const fs::path& path) {
  const std::string ext = path.extension().string();
  const std::string rel = fs::relative(path, kSrc).generic_string();
  return (ext == ".h" || ext == ".cpp") && rel.rfind("platform/", 0) != 0;
}

// "Type::name" of every static pointer to its own class (a field or an accessor) declared in
// the game's headers.
std::set<std::string> SelfPointers() {
  const std::regex field(R"(static\s+(?:inline\s+)?(\w+)\s*\*\s*(\w+)\s*(?:=\s*nullptr\s*)?;)");
  const std::regex accessor(R"(static\s+(\w+)\s*\*\s*(\w+)\s*\(\s*\))");
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(kSrc)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".h" || !GameCode(entry.path())) continue;
    const std::string text = ReadText(entry.path());
    for (const std::regex* r : {&field, &accessor}) {
      for (std::sregex_iterator it(text.begin(), text.end(), *r), end; it != end; ++it) {
        const std::string type = (*it)[1];
        if (text.find("class " + type + " ") != std::string::npos) names.insert(type + "::" + std::string((*it)[2]));
      }
    }
  }
  return names;
}

TEST(StaticReads, TheSelfPointersAreFound) {
  const std::set<std::string> names = SelfPointers();
  for (const char* name : {"GameManager::GM", "ContainerManager::CM", "AdsManagerSort::instance",
                           "MyIAPManager::Instance", "LevelWriter::instance", "Wallet::Loaded", "InputLock::Current"}) {
    EXPECT_EQ(names.count(name), 1u) << name;
  }
}

TEST(StaticReads, GameCodeReadsTheSelfPointersOnlyWhereListed) {
  std::string alternatives;
  for (const std::string& name : SelfPointers()) alternatives += (alternatives.empty() ? "" : "|") + name;
  ASSERT_FALSE(alternatives.empty());
  // A read: the qualified name not being assigned (definitions and resets are no reads).
  const std::regex read("\\b(" + alternatives + ")\\b(?!\\s*=[^=])");
  std::map<std::string, int> found;
  std::vector<std::string> where;
  for (const auto& entry : fs::recursive_directory_iterator(kSrc)) {
    if (!entry.is_regular_file() || !GameCode(entry.path())) continue;
    const std::string file = fs::relative(entry.path(), kSrc).generic_string();
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      const size_t comment = line.find("//");
      const std::string code = comment == std::string::npos ? line : line.substr(0, comment);
      for (std::sregex_iterator it(code.begin(), code.end(), read), end; it != end; ++it) {
        ++found[file];
        where.push_back(file + ":" + std::to_string(n) + " " + std::string((*it)[1]));
      }
    }
  }
  std::vector<std::string> added, gone;
  for (const auto& [file, count] : found) {
    const auto kept = kKept.find(file);
    if (kept == kKept.end() || count > kept->second) added.push_back(file);
  }
  for (const auto& [file, count] : kKept) {
    const auto it = found.find(file);
    if (it == found.end() || it->second < count) gone.push_back(file);
  }
  EXPECT_TRUE(added.empty()) << "static reads outside the list (hand the piece over through the scene context): "
                             << ::testing::PrintToString(added) << "\n" << ::testing::PrintToString(where);
  EXPECT_TRUE(gone.empty()) << "no longer read there, lower kKept: " << ::testing::PrintToString(gone);
}

}  // namespace
