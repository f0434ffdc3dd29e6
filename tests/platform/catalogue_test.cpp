// The message catalogue: .mo files read in either byte order and refused when broken, captions
// looked up with their numbers, the desktop's language, numbers and prices per language.
#include "platform/catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

namespace catalogue = platform::catalogue;

// A .mo file of the messages (the header entry first, as msgfmt writes it).
std::string MakeMo(const std::map<std::string, std::string>& messages, bool bigEndian) {
  std::string out;
  auto word = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i));
  };
  const auto n = static_cast<uint32_t>(messages.size());
  const uint32_t originals = 28, translations = originals + 8 * n;
  uint32_t at = translations + 8 * n;
  std::string strings;
  std::vector<std::pair<uint32_t, uint32_t>> ids, strs;
  for (const auto& [id, str] : messages)
    ids.emplace_back(static_cast<uint32_t>(id.size()), at + static_cast<uint32_t>(strings.size())), strings += id + '\0';
  for (const auto& [id, str] : messages)
    strs.emplace_back(static_cast<uint32_t>(str.size()), at + static_cast<uint32_t>(strings.size())), strings += str + '\0';
  word(0x950412de), word(0), word(n), word(originals), word(translations), word(0), word(0);
  for (auto [len, off] : ids) word(len), word(off);
  for (auto [len, off] : strs) word(len), word(off);
  return out + strings;
}

const std::map<std::string, std::string> kMessages = {
    {"", "Language: es\nContent-Type: text/plain; charset=UTF-8\n"},
    {"SETTINGS", "AJUSTES"},
    {"MOVES {} / {}", "MOVIMIENTOS {} / {}"},
    {"{}", "{}"},
    {"TIME LEFT: {}:{}:{}", "QUEDA: {}:{}:{}"},
    {"UNTRANSLATED", ""},
};

class CatalogueTest : public ::testing::Test {
 protected:
  void TearDown() override { catalogue::Use({"en", {}}); }
};

TEST_F(CatalogueTest, ReadsEitherByteOrderAndRefusesBrokenFiles) {
  for (bool big : {false, true}) {
    std::string error;
    const auto m = catalogue::ParseMo(MakeMo(kMessages, big), &error);
    ASSERT_TRUE(m.has_value()) << error;
    EXPECT_EQ(m->language, "es");
    EXPECT_EQ(m->texts.at("SETTINGS"), "AJUSTES");
    EXPECT_EQ(m->texts.count("UNTRANSLATED"), 0u) << "an empty msgstr is no translation";
  }
  const std::string good = MakeMo(kMessages, false);
  struct Bad {
    const char* name;
    std::string bytes;
  };
  std::string badMagic = good, tableOut = good, stringOut = good;
  badMagic[0] = 'x';
  tableOut[12] = static_cast<char>(0xf0);           // the originals' table far past the end
  stringOut[28 + 8 + 7] = static_cast<char>(0x7f);  // the second message far past the end
  for (const Bad& b : {Bad{"empty", ""}, Bad{"short", good.substr(0, 20)}, Bad{"magic", badMagic}, Bad{"table", tableOut},
                       Bad{"string", stringOut}, Bad{"truncated", good.substr(0, good.size() - 30)}}) {
    std::string error;
    EXPECT_FALSE(catalogue::ParseMo(b.bytes, &error).has_value()) << b.name;
    EXPECT_FALSE(error.empty()) << b.name;
  }
}

TEST_F(CatalogueTest, CaptionsAreLookedUpWithTheirNumbers) {
  EXPECT_EQ(catalogue::Shown("SETTINGS"), "SETTINGS") << "English before any catalogue";
  catalogue::Use(*catalogue::ParseMo(MakeMo(kMessages, false), nullptr));
  EXPECT_EQ(catalogue::Current(), "es");
  const std::pair<const char*, const char*> cases[] = {
      {"SETTINGS", "AJUSTES"},
      {"MOVES 3 / 12", "MOVIMIENTOS 3 / 12"},
      {"12500", "12.500"},                         // a bare number, written the Spanish way
      {"1500", "1500"},                            // four digits stay together in Spanish
      {"TIME LEFT: 05:00:09", "QUEDA: 05:00:09"},  // a clock keeps its leading zeros
      {"NOT IN THE CATALOGUE 7", "NOT IN THE CATALOGUE 7"},
      {"", ""},
  };
  for (const auto& [english, shown] : cases) EXPECT_EQ(catalogue::Shown(english), shown) << english;
  EXPECT_TRUE(catalogue::HasTranslation("MOVES 1 / 2"));
  EXPECT_FALSE(catalogue::HasTranslation("UNTRANSLATED"));
  std::vector<std::string> numbers;
  EXPECT_EQ(catalogue::Template("LEVEL 10 OF 200", &numbers), "LEVEL {} OF {}");
  EXPECT_EQ(numbers, (std::vector<std::string>{"10", "200"}));
  catalogue::Use({"en", {}});
  EXPECT_EQ(catalogue::Shown("SETTINGS"), "SETTINGS");
  EXPECT_EQ(catalogue::Shown("12500"), "12500") << "English numbers as the game always wrote them";
}

TEST_F(CatalogueTest, DesktopLanguageAndAMissingCatalogue) {
  struct Case {
    std::vector<std::string> env;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    const char* language;
  };
  const Case cases[] = {
      {{"", "", "", "es_ES.UTF-8"}, "es"},
      {{"", "", "", "en_GB.UTF-8"}, "en"},
      {{"fr:es", "", "", "de_DE.UTF-8"}, "es"},  // the first shipped one of the list
      {{"", "C", "", "es_ES.UTF-8"}, "en"},      // LC_ALL decides before LANG
      {{"", "", "es_MX", "en_US.UTF-8"}, "es"},
      {{"", "", "", "de_DE.UTF-8"}, "en"},
      {{"", "", "", ""}, "en"},
  };
  for (const Case& c : cases) EXPECT_EQ(catalogue::DesktopLanguage(c.env), c.language) << ::testing::PrintToString(c.env);
  // A broken catalogue where the game looks first: the English, with a log line.
  const std::string dir = (std::filesystem::temp_directory_path() / "tubesort-locale-test").string();
  std::filesystem::create_directories(dir + "/es/LC_MESSAGES");
  std::ofstream(dir + "/es/LC_MESSAGES/tubesort.mo") << "not a catalogue";
  ::setenv("TUBESORT_LOCALE_DIR", dir.c_str(), 1);
  EXPECT_EQ(catalogue::LocaleDir("es"), dir);
  catalogue::UseLanguage("es");
  ::unsetenv("TUBESORT_LOCALE_DIR");
  std::filesystem::remove_all(dir);
  EXPECT_EQ(catalogue::Current(), "en");
  EXPECT_EQ(catalogue::Shown("SETTINGS"), "SETTINGS");
  // The catalogue msgfmt wrote beside the build is found from the program's folder.
  catalogue::UseLanguage("es");
  EXPECT_EQ(catalogue::Current(), "es");
  EXPECT_EQ(catalogue::Shown("SETTINGS"), "AJUSTES");
}

TEST_F(CatalogueTest, NumbersAndPricesPerLanguage) {
  EXPECT_EQ(catalogue::FormatNumber(1234567, "es"), "1.234.567");
  EXPECT_EQ(catalogue::FormatNumber(-12345, "es"), "-12.345");
  EXPECT_EQ(catalogue::FormatNumber(9999, "es"), "9999");
  EXPECT_EQ(catalogue::FormatNumber(1234567, "en"), "1234567");
  EXPECT_EQ(catalogue::FormatPrice(499, "USD"), "$4.99");
  EXPECT_EQ(catalogue::FormatPrice(1999, "EUR"), "€19.99");
  EXPECT_EQ(catalogue::FormatPrice(250000, "JPY"), "2500.00 JPY");
  catalogue::Use({"es", {{"X", "Y"}}});
  EXPECT_EQ(catalogue::FormatPrice(499, "USD"), "4,99 US$");
  EXPECT_EQ(catalogue::FormatPrice(1234505, "EUR"), "12.345,05 €");
}

}  // namespace
