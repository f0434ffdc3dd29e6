#include "platform/json.h"

namespace platform {

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    if (error != nullptr) *error = "not valid JSON";
    return std::nullopt;
  }
  return j;
}

std::string DumpJson(const Json& j, int indent) {
  return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace platform
