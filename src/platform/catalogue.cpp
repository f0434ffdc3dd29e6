#include "platform/catalogue.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/data_folder.h"
#include "platform/log.h"

namespace platform::catalogue {
namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr size_t kMaxMoBytes = 4u << 20;

struct State {
  std::string language = "en";
  std::unordered_map<std::string, std::string> texts;
  std::unordered_map<std::string, std::string> shown;  // captions already worked out
};

State& TheState() {
  static State s;
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Puts grouped or plain numbers into a translated template.
std::string Fill(std::string_view pattern, const std::vector<std::string>& numbers, std::string_view language) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' && next < numbers.size()) {
      const std::string& n = numbers[next++];
      // Leading zeros (a clock's "05") are kept as written; other numbers take the language's form.
      const bool plain = n.size() > 1 && n[0] == '0';
      out += plain || n.size() > 15 ? n : FormatNumber(std::stoll(n), language);
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace

std::optional<Messages> ParseMo(std::string_view bytes, std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<Messages> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  if (bytes.size() < 28) return fail("too short for a catalogue");
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto le = [b](size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 | static_cast<uint32_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(b[at + 3]) << 24;
  };
  const auto be = [b](size_t at) {
    return static_cast<uint32_t>(b[at + 3]) | static_cast<uint32_t>(b[at + 2]) << 8 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at]) << 24;
  };
  bool little = true;
  if (le(0) != kMagic) {
    if (be(0) != kMagic) return fail("not a GNU message catalogue (bad magic number)");
    little = false;
  }
  const auto word = [&](size_t at) { return little ? le(at) : be(at); };
  if (word(4) >> 16 != 0) return fail("unknown catalogue revision");
  const uint64_t count = word(8), originals = word(12), translations = word(16);
  if (originals + count * 8 > bytes.size() || translations + count * 8 > bytes.size())
    return fail("string tables outside the file");
  const auto string = [&](uint64_t table, uint64_t i, std::string_view* out) {
    const uint64_t length = word(static_cast<size_t>(table + i * 8)), offset = word(static_cast<size_t>(table + i * 8 + 4));
    if (offset + length >= bytes.size() + 1) return false;
    *out = bytes.substr(static_cast<size_t>(offset), static_cast<size_t>(length));
    return true;
  };
  Messages m;
  for (uint64_t i = 0; i < count; ++i) {
    std::string_view id, str;
    if (!string(originals, i, &id) || !string(translations, i, &str)) return fail("a message outside the file");
    if (id.empty()) {
      // The header: take the language from it.
      const size_t at = str.find("Language: ");
      if (at != std::string_view::npos) {
        const size_t end = str.find('\n', at);
        m.language = std::string(str.substr(at + 10, end == std::string_view::npos ? std::string_view::npos : end - at - 10));
      }
      continue;
    }
    // Plural forms keep their first (singular) text; context-qualified ids are not used here.
    const size_t nul = str.find('\0');
    if (const size_t idNul = id.find('\0'); idNul != std::string_view::npos) id = id.substr(0, idNul);
    if (nul != std::string_view::npos) str = str.substr(0, nul);
    if (!str.empty()) m.texts.emplace(std::string(id), std::string(str));
  }
  return m;
}

const std::vector<std::string>& Languages() {
  static const std::vector<std::string> languages = {"en", "es"};
  return languages;
}

std::string_view LanguageName(std::string_view language) {
  if (language == "es") return "Español";
  return "English";
}

std::string DesktopLanguage(const std::vector<std::string>& environment) {
  for (const std::string& value : environment) {
    size_t start = 0;
    while (start < value.size()) {
      size_t end = value.find(':', start);
      if (end == std::string::npos) end = value.size();
      const std::string entry = value.substr(start, end - start);
      const std::string code = entry.substr(0, entry.find_first_of("_.@"));
      if (code == "C" || code == "POSIX") return "en";
      for (const std::string& l : Languages()) {
        if (code == l) return l;
      }
      start = end + 1;
    }
    if (!value.empty()) return "en";  // a set variable that names no shipped language decides
  }
  return "en";
}

std::string DesktopLanguage() {
  std::vector<std::string> env;
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    env.emplace_back(v != nullptr ? v : "");
  }
  return DesktopLanguage(env);
}

std::string LocaleDir(std::string_view language) {
#if defined(TUBESORT_WEB)
  (void)language;
  return "/locale";  // where the web page puts the catalogues it fetched
#else
  std::vector<std::string> candidates;
  if (const char* d = std::getenv("TUBESORT_LOCALE_DIR"); d != nullptr && *d != '\0') candidates.emplace_back(d);
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path bin = exe.parent_path();
    candidates.push_back((bin.parent_path() / "share" / "locale").string());
    candidates.push_back((bin / "locale").string());
    candidates.push_back((bin.parent_path() / "locale").string());
  }
  if (candidates.empty()) candidates.emplace_back("locale");
  for (const std::string& dir : candidates) {
    if (std::filesystem::is_regular_file(std::filesystem::path(dir) / std::string(language) / "LC_MESSAGES" / "tubesort.mo", ec))
      return dir;
  }
  return candidates.front();
#endif
}

void Use(Messages messages) {
  State& s = TheState();
  s.language = messages.language.empty() ? "en" : messages.language;
  s.texts = std::move(messages.texts);
  s.shown.clear();
}

void UseLanguage(std::string_view language) {
  if (language == Current()) return;
  if (language == "en" || language.empty()) {
    Use(Messages{"en", {}});
    return;
  }
  const std::string path = LocaleDir(language) + "/" + std::string(language) + "/LC_MESSAGES/tubesort.mo";
  std::string error;
  const std::optional<std::string> bytes = ReadWholeFile(path, kMaxMoBytes, &error);
  std::optional<Messages> m;
  if (bytes) m = ParseMo(*bytes, &error);
  if (!m) {
    LogWarning("Catalogue: " + path + ": " + (error.empty() ? std::string("cannot read it") : error) +
               "; captions stay in English");
    Use(Messages{"en", {}});
    return;
  }
  m->language = std::string(language);
  Log("Catalogue: " + std::to_string(m->texts.size()) + " captions in " + m->language);
  Use(std::move(*m));
}

const std::string& Current() { return TheState().language; }

std::string Template(std::string_view text, std::vector<std::string>* numbers) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (IsDigit(text[i])) {
      size_t j = i;
      while (j < text.size() && IsDigit(text[j])) ++j;
      if (numbers != nullptr) numbers->emplace_back(text.substr(i, j - i));
      out += "{}";
      i = j;
    } else {
      out += text[i++];
    }
  }
  return out;
}

const std::string& Shown(const std::string& english) {
  State& s = TheState();
  if (s.texts.empty() || english.empty()) return english;
  if (auto it = s.shown.find(english); it != s.shown.end()) return it->second;
  std::string shown = english;
  if (auto exact = s.texts.find(english); exact != s.texts.end()) {
    shown = exact->second;
  } else {
    std::vector<std::string> numbers;
    const std::string key = Template(english, &numbers);
    if (!numbers.empty()) {
      if (auto t = s.texts.find(key); t != s.texts.end()) shown = Fill(t->second, numbers, s.language);
    }
  }
  if (s.shown.size() > 4096) s.shown.clear();  // counters and clocks make new captions all the time
  return s.shown.emplace(english, std::move(shown)).first->second;
}

bool HasTranslation(const std::string& english) {
  const State& s = TheState();
  if (s.language == "en") return true;
  return s.texts.count(english) != 0 || s.texts.count(Template(english)) != 0;
}

std::string FormatNumber(long long value, std::string_view language) {
  const bool negative = value < 0;
  const unsigned long long magnitude =
      negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(magnitude);
  if (language == "es" && digits.size() >= 5) {
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ".");
  }
  return negative ? "-" + digits : digits;
}

std::string FormatNumber(long long value) { return FormatNumber(value, Current()); }

std::string FormatPrice(long long cents, std::string_view code) {
  const bool spanish = Current() == "es";
  const long long whole = cents / 100, part = (cents < 0 ? -cents : cents) % 100;
  const std::string fraction = (part < 10 ? "0" : "") + std::to_string(part);
  const std::string number = FormatNumber(whole) + (spanish ? "," : ".") + fraction;
  if (code == "USD") return spanish ? number + " US$" : "$" + number;
  if (code == "EUR") return spanish ? number + " €" : "€" + number;
  return number + " " + std::string(code);
}

}  // namespace platform::catalogue
