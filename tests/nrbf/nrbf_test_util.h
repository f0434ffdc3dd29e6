#pragma once
// Schemas and shared code of the MS-NRBF tests.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/data_folder.h"
#include "platform/nrbf.h"

namespace nrbf_test {

using namespace platform::nrbf;

// The name is 70 bytes long, so its length prefix in a stream is 0x46, the F in front of Assembly
// in the reader's library fault.
inline constexpr const char* kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The classes of tests/nrbf/golden/MakeGolden.cs.
struct GoldenSchema {
  Schema schema{kLibrary};
  int shade = -1, note = -1, pair = -1, item = -1, holder = -1;
  GoldenSchema() {
    shade = schema.AddEnum("Shade", 3);
    note = schema.AddClass("Note",
                           {{"title", FieldType::String, {}}, {"body", FieldType::String, {}}, {"stars", FieldType::Int32, {}}});
    pair = schema.AddClass(
        "Pair", {{"first", FieldType::Enum, "Shade"}, {"flag", FieldType::Bool, {}}, {"second", FieldType::Enum, "Shade"}});
    item = schema.AddClass("Item", {{"label", FieldType::String, {}}, {"shade", FieldType::Enum, "Shade"}});
    holder = schema.AddClass(
        "Holder", {{"items", FieldType::List, "Item"}, {"none", FieldType::List, "Item"}, {"alsoNone", FieldType::List, "Item"}});
    EXPECT_TRUE(schema.Finish());
  }
};

inline std::string GoldenBytes(const std::string& name) {
  const std::string path = std::string(TUBESORT_SOURCE_DIR) + "/tests/nrbf/golden/" + name;
  std::optional<std::string> bytes = platform::ReadWholeFile(path);
  EXPECT_TRUE(bytes.has_value()) << path;
  return bytes.value_or(std::string());
}

// `s` with its one occurrence of `from` replaced by `to` (fails the test when not exactly one).
inline std::string ReplaceOnce(std::string s, std::string_view from, std::string_view to) {
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << "pattern not found";
  if (at == std::string::npos) return s;
  // Searching from at + 1 also catches a second match that overlaps the first.
  EXPECT_EQ(s.find(from, at + 1), std::string::npos) << "pattern found twice";
  s.replace(at, from.size(), to);
  return s;
}

inline std::string Le32(int32_t v) {
  std::string s;
  const auto u = static_cast<uint32_t>(v);
  // Lowest byte first: 0x11223344 becomes 44 33 22 11, and -4 becomes FC FF FF FF.
  for (int k = 0; k < 4; ++k) s.push_back(static_cast<char>((u >> (8 * k)) & 0xFFu));
  return s;
}

}  // namespace nrbf_test
