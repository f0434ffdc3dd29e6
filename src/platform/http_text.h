#pragma once
// Text helpers the HTTP clients share (case-insensitive comparisons of names and schemes).
#include <string_view>

namespace platform::http_text {

bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

}  // namespace platform::http_text
