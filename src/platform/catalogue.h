#pragma once
// The message catalogue: every caption is written in English in the code and shown through
// Shown(), which gives the current language's text from a GNU gettext catalogue (.mo). A caption
// with numbers in it ("LEVEL: 12", "MOVES 3 / 9") is looked up with each run of digits as "{}"
// ("LEVEL: {}") and the numbers put back in order, written as the language writes numbers.
// English is the captions as written; a missing catalogue or message shows the English.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::catalogue {

struct Messages {
  std::string language;                                // "es"
  std::unordered_map<std::string, std::string> texts;  // msgid -> msgstr (untranslated entries left out)
};

// Reads a .mo file (either byte order). nullopt, with the reason in `error`, on a file that is
// not one or whose tables point outside it.
std::optional<Messages> ParseMo(std::string_view bytes, std::string* error);

// The languages the game ships, English first: {"en", "es"}.
const std::vector<std::string>& Languages();
// The language's own name, for the settings ("English", "Español").
std::string_view LanguageName(std::string_view language);

// The desktop's language among the shipped ones: the first of $LANGUAGE (a colon list), $LC_ALL,
// $LC_MESSAGES, $LANG that names one ("es_ES.UTF-8" -> "es"); "en" when none does.
std::string DesktopLanguage();
std::string DesktopLanguage(const std::vector<std::string>& environment);  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG

// The folder holding <language>/LC_MESSAGES/tubesort.mo, found at run time as the assets are:
// $TUBESORT_LOCALE_DIR when set; PROGRAM/../share/locale (an installed program); PROGRAM/locale,
// PROGRAM/../locale (a build tree, where msgfmt writes them). The first that holds the
// language's catalogue; the first candidate when none does.
std::string LocaleDir(std::string_view language = "es");

// Makes `language` current: "en" (or an unknown one) shows the English; another loads its
// catalogue from LocaleDir() (a missing or bad file: a log line, and the English).
void UseLanguage(std::string_view language);
// Sets the current catalogue directly (tests, a front end that loads files its own way).
void Use(Messages messages);
const std::string& Current();  // "en", "es"

// The caption as the current language shows it.
const std::string& Shown(const std::string& english);
// The caption with its numbers as "{}", and the numbers in order (the look-up key).
std::string Template(std::string_view text, std::vector<std::string>* numbers = nullptr);
// Whether the current catalogue has the caption (always true for English).
bool HasTranslation(const std::string& english);

// A whole number as the language writes it: Spanish groups thousands with "." from five digits
// on ("12.500", "1500"); English as the game always wrote it ("12500").
std::string FormatNumber(long long value);
std::string FormatNumber(long long value, std::string_view language);
// A price of `cents` hundredths in the currency `code` ("USD"), for a store that gives no text
// of its own: "$4.99" in English, "4,99 US$" in Spanish; other codes go after the number.
std::string FormatPrice(long long cents, std::string_view code);

}  // namespace platform::catalogue
