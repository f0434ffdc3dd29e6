// Fuzz target of the MS-NRBF reader: the profile file's reader, and the generic reader with a
// schema that has a self-referencing class (cycles) and every field type. What is read is
// written, and what is written reads back and writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "economy/player_info_file.h"
#include "fuzz_support.h"
#include "platform/nrbf.h"

namespace {

struct FuzzSchema {
  platform::nrbf::Schema schema{player_info_file::kGameLibrary};
  int node = -1;
  FuzzSchema() {
    using platform::nrbf::FieldType;
    schema.AddEnum("Shade", 3);
    schema.AddClass("Item", {{"label", FieldType::String, {}}, {"shade", FieldType::Enum, "Shade"}});
    node = schema.AddClass("Node", {{"mark", FieldType::Int32, {}},
                                    {"flag", FieldType::Bool, {}},
                                    {"ratio", FieldType::Single, {}},
                                    {"title", FieldType::String, {}},
                                    {"next", FieldType::Object, "Node"},
                                    {"items", FieldType::List, "Item"},
                                    {"nodes", FieldType::List, "Node"}});
    schema.Finish();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzSchema fs;
  QuietLogs();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto g = platform::nrbf::Read(fs.schema, fs.node, bytes)) {
    const auto written = platform::nrbf::Write(fs.schema, *g);
    FUZZ_CHECK(written);
    const auto again = platform::nrbf::Read(fs.schema, fs.node, *written);
    FUZZ_CHECK(again);
    FUZZ_CHECK(platform::nrbf::Write(fs.schema, *again) == written);
  }
  if (auto p = player_info_file::Decode(bytes)) {
    const auto written = player_info_file::Encode(*p);
    FUZZ_CHECK(written);
    const auto again = player_info_file::Decode(*written);
    FUZZ_CHECK(again);
    FUZZ_CHECK(player_info_file::Encode(*again) == written);
  }
  return 0;
}
