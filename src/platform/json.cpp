#include "platform/json.h"

#include <vector>

namespace platform {
namespace {

// A first pass that only counts: keys per object and nesting depth, in linear time.
class LimitCheck : public nlohmann::json_sax<Json> {
 public:
  explicit LimitCheck(const JsonLimits& limits) : limits_(limits) {}

  bool null() override { return Item(); }
  bool boolean(bool) override { return Item(); }
  bool number_integer(number_integer_t) override { return Item(); }
  bool number_unsigned(number_unsigned_t) override { return Item(); }
  bool number_float(number_float_t, const string_t&) override { return Item(); }
  bool string(string_t&) override { return Item(); }
  bool binary(binary_t&) override { return Item(); }
  bool start_object(std::size_t) override { return Item() && Open(true); }
  bool key(string_t&) override {
    if (++keys_.back() <= limits_.maxObjectKeys) return true;
    why = "an object with more than " + std::to_string(limits_.maxObjectKeys) + " keys";
    return false;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Item() && Open(false); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    why = "not valid JSON";
    return false;
  }

  // Set by the callback that stops the parse.
  std::string why;

 private:
  // One more value in the array being read, if that is where it is.
  bool Item() {
    if (keys_.empty() || !inArray_.back() || ++keys_.back() <= limits_.maxArrayItems) return true;
    why = "a list of more than " + std::to_string(limits_.maxArrayItems) + " entries";
    return false;
  }
  bool Open(bool object) {
    keys_.push_back(0);
    inArray_.push_back(!object);
    if (keys_.size() <= limits_.maxDepth) return true;
    why = "nesting deeper than " + std::to_string(limits_.maxDepth);
    return false;
  }
  bool Close() {
    keys_.pop_back();
    inArray_.pop_back();
    return true;
  }

  const JsonLimits& limits_;
  std::vector<size_t> keys_;  // keys of an object, entries of an array
  std::vector<bool> inArray_;
};

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error, const JsonLimits& limits) {
  auto fail = [&](std::string why) -> std::optional<Json> {
    if (error != nullptr) *error = std::move(why);
    return std::nullopt;
  };
  if (text.size() > limits.maxBytes) {
    return fail("a document of " + std::to_string(text.size()) + " bytes, more than the " + std::to_string(limits.maxBytes) +
                " allowed");
  }
  // The parser takes a NUL byte for the end of the text: what follows one would go unread.
  if (text.find('\0') != std::string_view::npos) return fail("a NUL byte in the text");
  LimitCheck check(limits);
  if (!Json::sax_parse(text.begin(), text.end(), &check, nlohmann::detail::input_format_t::json, /*strict=*/true)) {
    return fail(check.why.empty() ? "not valid JSON" : check.why);
  }
  Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return fail("not valid JSON");
  return j;
}

std::string DumpJson(const Json& j, int indent) { return j.dump(indent, ' ', false, Json::error_handler_t::replace); }

}  // namespace platform
