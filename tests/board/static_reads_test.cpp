// Game code reaches the scene's pieces and the managers that outlive the scenes through the
// scene context. The managers keep their static self-pointers (`GameManager::GM`,
// `AdsManagerSort::instance`, ...), but a read of one outside its own class happens only at the
// places listed here, each commented at the read with why it must be static.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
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

bool Word(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The identifier at `at` (empty when none), `at` moved past it and the blanks after it.
std::string Identifier(const std::string& text, size_t& at) {
  const size_t start = at;
  while (at < text.size() && Word(text[at])) ++at;
  std::string id = text.substr(start, at - start);
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
  return id;
}

// "Type::name" of every static pointer to its own class (a field, `static [inline] T* name;`
// or `= nullptr;`, or an accessor, `static T* name()`) declared in the game's headers.
std::set<std::string> SelfPointers() {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(kSrc)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".h" || !GameCode(entry.path())) continue;
    const std::string text = ReadText(entry.path());
    for (size_t found = text.find("static "); found != std::string::npos; found = text.find("static ", found + 1)) {
      if (found > 0 && Word(text[found - 1])) continue;
      size_t at = found + 7;
      std::string type = Identifier(text, at);
      if (type == "inline") type = Identifier(text, at);
      if (type.empty() || at >= text.size() || text[at] != '*') continue;
      ++at;
      while (at < text.size() && text[at] == ' ') ++at;
      const std::string name = Identifier(text, at);
      if (name.empty() || at >= text.size() || std::string("=;(").find(text[at]) == std::string::npos) continue;
      if (text.find("class " + type + " ") != std::string::npos) names.insert(type + "::" + name);
    }
  }
  return names;
}

// The self-pointers read on `code` (a name assigned to, as at its definition or a reset, is no read).
std::vector<std::string> ReadsOn(const std::string& code, const std::set<std::string>& names) {
  std::vector<std::string> reads;
  for (const std::string& name : names) {
    for (size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + 1)) {
      const size_t end = at + name.size();
      if ((at > 0 && Word(code[at - 1])) || (end < code.size() && Word(code[end]))) continue;
      size_t next = end;
      while (next < code.size() && code[next] == ' ') ++next;
      const bool assigned = next + 1 < code.size() && code[next] == '=' && code[next + 1] != '=';
      if (!assigned) reads.push_back(name);
    }
  }
  return reads;
}

TEST(StaticReads, TheSelfPointersAreFound) {
  const std::set<std::string> names = SelfPointers();
  for (const char* name : {"GameManager::GM", "ContainerManager::CM", "AdsManagerSort::instance", "MyIAPManager::Instance",
                           "LevelWriter::instance", "Wallet::Loaded", "InputLock::Current"}) {
    EXPECT_EQ(names.count(name), 1u) << name;
  }
}

TEST(StaticReads, GameCodeReadsTheSelfPointersOnlyWhereListed) {
  const std::set<std::string> names = SelfPointers();
  ASSERT_FALSE(names.empty());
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
      for (const std::string& name : ReadsOn(code, names)) {
        ++found[file];
        where.push_back(file + ":" + std::to_string(n) + " " + name);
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
                             << ::testing::PrintToString(added) << "\n"
                             << ::testing::PrintToString(where);
  EXPECT_TRUE(gone.empty()) << "no longer read there, lower kKept: " << ::testing::PrintToString(gone);
}

}  // namespace
