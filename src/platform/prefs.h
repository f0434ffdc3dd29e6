#pragma once
// The key-value preference store: int32, float and string values by key.
//
// Kept in memory and in the file "prefs.json" of the persistent data folder, read on first use.
// Changes reach the file only through Save, which writes it atomically: the app calls Save at
// exit (and wherever a write must not wait), nothing saves behind its back.
//
// Values are typed: a key holds one value of one type, and setting it with another type
// replaces it. A read with a different type than the stored one gives the caller's default, as
// does a read of an absent key (GetInt of a key set with SetFloat returns the default). A float
// in the file that is a whole number (4.0) reads with GetInt as that integer.
//
// A file that cannot be read as a store is logged, moved aside (kept beside it as
// "prefs.json.bad") and the store starts empty; single entries of an unknown shape (a number
// past int32, a list) are logged with their value and dropped, and a copy of the file as it was
// is kept beside it the same way. Floats that are not finite are kept in memory but are not written to the file.
// All operations may be called from any thread.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform::prefs {

int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
void SetInt(std::string_view key, int32_t value);
float GetFloat(std::string_view key, float defaultValue = 0.0f);
void SetFloat(std::string_view key, float value);
std::string GetString(std::string_view key, std::string_view defaultValue = {});
void SetString(std::string_view key, std::string_view value);

bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();

// Writes the store to its file if anything changed since the last write (or the file is
// missing). False when the write failed; the values stay in memory and the next Save retries.
bool Save();

// Forgets the values in memory, unsaved changes included, so that the next use reads the file
// again from the current data folder: a restart, for tests and tools.
void Reload();

// The file the store reads and writes (in the data folder current at the last load).
std::string FilePath();

// The file's form: one JSON object of int, float and string values. Parsing drops (and logs)
// entries of another shape; nullopt, with the reason, for a text that is no such object.
// Writing leaves out floats that are not finite.
using Value = std::variant<int32_t, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;
std::optional<Values> ParseFileText(std::string_view text, std::string* error = nullptr, bool* dropped = nullptr);
std::string FileText(const Values& values);

}  // namespace platform::prefs
