#pragma once
// JSON for plain records: nlohmann-json with ordered keys, so records are written in
// declaration order. Parsing never throws to the caller: use ParseJson.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using Json = nlohmann::ordered_json;

// Parses text; on a syntax error returns nullopt and puts a short reason in `error`.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

// Compact text (records on disk) or indented text (tools, dumps).
std::string DumpJson(const Json& j, int indent = -1);

}  // namespace platform
