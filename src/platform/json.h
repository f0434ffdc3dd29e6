#pragma once
// JSON for plain records: nlohmann-json with ordered keys, so records are written in
// declaration order. Parsing never throws to the caller: use ParseJson.
#include <nlohmann/json.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using Json = nlohmann::ordered_json;

// What a document may hold: far beyond anything the game writes (its largest object, the
// preference store, has a few dozen keys). The ordered map finds a key by linear search, so
// the key count of one object is what keeps a read from growing with its square.
struct JsonLimits {
  size_t maxBytes = 16u << 20;
  size_t maxObjectKeys = 4096;
  size_t maxDepth = 256;
  size_t maxArrayItems = SIZE_MAX;  // per array
};

// Parses text; on a syntax error (a NUL byte anywhere among them), or a document past `limits`,
// returns nullopt and puts a short reason in `error`.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr, const JsonLimits& limits = {});

// Compact text (records on disk) or indented text (tools, dumps).
std::string DumpJson(const Json& j, int indent = -1);

}  // namespace platform
