// The parts of the HTTP client every build shares: names, header look-up, the address check.
#include <algorithm>
#include <cctype>

#include "platform/http.h"
#include "platform/http_text.h"

namespace platform {
namespace http_text {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace http_text

using http_text::EqualsNoCase;
using http_text::StartsWithNoCase;

std::string_view HttpErrorName(HttpError error) {
  switch (error) {
    case HttpError::None: return "none";
    case HttpError::BadScheme: return "bad scheme";
    case HttpError::NoConnection: return "no connection";
    case HttpError::Timeout: return "timeout";
    case HttpError::TooLarge: return "too large";
    case HttpError::TooManyRedirects: return "too many redirects";
    case HttpError::Failed: return "failed";
  }
  return "failed";
}

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsNoCase(key, name)) return value;
  }
  return std::nullopt;
}

bool IsHttpUrl(std::string_view url) {
  size_t rest = 0;
  if (StartsWithNoCase(url, "http://")) {
    rest = 7;
  } else if (StartsWithNoCase(url, "https://")) {
    rest = 8;
  } else {
    return false;
  }
  if (rest >= url.size() || url[rest] == '/') return false;
  return std::all_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f;
  });
}

}  // namespace platform
