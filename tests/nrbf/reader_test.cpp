// The strict reader: a valid stream of a small schema, then one fault at a time.
#include <gtest/gtest.h>

#include <functional>

#include "nrbf_test_util.h"

namespace {

using namespace nrbf_test;

// Crate has a field of each kind these tests use: number, flag, text, enum, list, object and
// float. Node refers to its own class, which lets RefusesCycles build loops and chains.
struct CrateSchema {
  Schema schema{kLibrary};
  int shade = -1, item = -1, crate = -1, node = -1;
  CrateSchema() {
    shade = schema.AddEnum("Shade", 3);
    item = schema.AddClass("Item", {{"label", FieldType::String, {}}, {"shade", FieldType::Enum, "Shade"}});
    crate = schema.AddClass("Crate", {{"mark", FieldType::Int32, {}},
                                      {"flag", FieldType::Bool, {}},
                                      {"title", FieldType::String, {}},
                                      {"shade", FieldType::Enum, "Shade"},
                                      {"items", FieldType::List, "Item"},
                                      {"spares", FieldType::List, "Item"},
                                      {"best", FieldType::Object, "Item"},
                                      {"ratio", FieldType::Single, {}}});
    node = schema.AddClass("Node", {{"next", FieldType::Object, "Node"}});
    EXPECT_TRUE(schema.Finish());
  }
};

// Crate{mark 0x11223344, flag, "Crate title", Deep, items [a, b], spares [], best a, 1.5}.
// Object ids as the formatter numbers them: crate 1, library 2, title 3, shade -4, items 5,
// spares 6, best/a 7, items' array 8, the empty array 9, "a" 10, a's shade -11, b 13, "b" 14,
// b's shade -15. Item metadata is a's record (7), Shade metadata the crate's shade (-4).
std::string CrateStream(const CrateSchema& cs) {
  Graph g;
  g.root = g.AddObject(cs.schema, cs.crate);
  auto item = [&](const char* label, int32_t shade) {
    const int32_t o = g.AddObject(cs.schema, cs.item);
    const int32_t s = g.AddString(label);
    g.objects[static_cast<size_t>(o)].fields[0].ref = s;
    g.objects[static_cast<size_t>(o)].fields[1].number = shade;
    return o;
  };
  const int32_t a = item("a", 0);
  const int32_t b = item("b", 1);
  // Two items get four slots, as LimitsBoundWhatIsRead confirms, so the array ends in two nulls
  // that several faults below rewrite.
  const int32_t items = g.AddList(cs.item, {a, b});
  const int32_t spares = g.AddList(cs.item, {});
  const int32_t title = g.AddString("Crate title");
  // Taken after the last object is added, since growth of g.objects could move its elements and
  // leave the reference dangling.
  auto& f = g.objects[0].fields;
  // The bytes 44 33 22 11 are easy to find in the stream. The bool fault uses them as an anchor to
  // reach the flag byte that follows.
  f[0].number = 0x11223344;
  f[1].number = 1;
  f[2].ref = title;
  f[3].number = 2;
  f[4].ref = items;
  f[5].ref = spares;
  // The same item as the list's first entry. The crate's members come before the array's contents
  // in the stream, so best refers to id 7 ahead of the item's record.
  f[6].ref = a;
  f[7].single = 1.5f;
  std::string error;
  std::optional<std::string> bytes = Write(cs.schema, g, &error);
  EXPECT_TRUE(bytes) << error;
  return bytes.value_or(std::string());
}

// The bytes of a member reference record, type 9 followed by the object id: Ref(7) is 09 07 00 00
// 00. The id is the stream's, not an index into the graph.
std::string Ref(int32_t id) { return "\x09" + Le32(id); }

TEST(NrbfReader, ReadsTheValidStream) {
  CrateSchema cs;
  const std::string bytes = CrateStream(cs);
  std::string error;
  std::optional<Graph> g = Read(cs.schema, cs.crate, bytes, &error);
  ASSERT_TRUE(g) << error;
  const Object& crate = g->objects[static_cast<size_t>(g->root)];
  EXPECT_EQ(crate.fields[0].number, 0x11223344);
  EXPECT_EQ(crate.fields[1].number, 1);
  EXPECT_EQ(g->strings[static_cast<size_t>(crate.fields[2].ref)], "Crate title");
  EXPECT_EQ(crate.fields[3].number, 2);
  EXPECT_EQ(crate.fields[7].single, 1.5f);
  const Object& items = g->objects[static_cast<size_t>(crate.fields[4].ref)];
  ASSERT_EQ(items.items.size(), 2u);
  EXPECT_EQ(items.items[0], crate.fields[6].ref);  // best is the first entry itself
  // Writing the graph just read must give the same bytes, which also covers what the checks above
  // leave out, such as ids and spare capacity.
  EXPECT_EQ(Write(cs.schema, *g), bytes);
}

TEST(NrbfReader, AcceptsEquivalentNullEncodings) {
  CrateSchema cs;
  const std::string bytes = CrateStream(cs);
  // The two trailing empty slots as single null records instead of one run.
  std::string singles = ReplaceOnce(bytes, std::string("\x0D\x02\x07", 3), std::string("\x0A\x0A\x07", 3));
  // The run record 0D 02 stands for two nulls and 0A for one, so the array still fills its four
  // slots. The 07 that follows opens the next array's record and is kept as an anchor.
  EXPECT_TRUE(Read(cs.schema, cs.crate, singles));
}

struct Fault {
  const char* name;
  std::function<std::string(const std::string&)> mutate;
  const char* reason;  // a fragment of the error
};

TEST(NrbfReader, RefusesEachFaultWithItsReason) {
  CrateSchema cs;
  const std::string bytes = CrateStream(cs);
  const std::string shadeValue = std::string("\x07value__\x00\x08", 10) + Le32(2);
  // One fault a line.
  // clang-format off
  const std::vector<Fault> faults = {
      {"bool byte 2", [](const std::string& s) { return ReplaceOnce(s, Le32(0x11223344) + "\x01", Le32(0x11223344) + "\x02"); }, "bool byte 2"},
      {"enum value past the end", [&](const std::string& s) { return ReplaceOnce(s, shadeValue + Le32(2), shadeValue + Le32(3)); }, "Shade value 3"},
      {"negative enum value", [&](const std::string& s) { return ReplaceOnce(s, shadeValue + Le32(2), shadeValue + Le32(-1)); }, "Shade value -1"},
      {"string not UTF-8", [](const std::string& s) { return ReplaceOnce(s, "\x0B" "Crate title", "\x0B" "Crate titl\xC0"); }, "not UTF-8"},
      {"overlong UTF-8", [](const std::string& s) { return ReplaceOnce(s, "\x0B" "Crate title", "\x0B" "Crate tit\xC0\x80"); }, "not UTF-8"},
      {"unknown class", [](const std::string& s) { return ReplaceOnce(s, "\x05" "Crate\x08", "\x05" "Crabs\x08"); }, "unexpected class"},
      {"other member name", [](const std::string& s) { return ReplaceOnce(s, "\x04mark", "\x04park"); }, "member name"},
      {"other library", [](const std::string& s) { return ReplaceOnce(s, "\x0C" + Le32(2) + "FAssembly", "\x0C" + Le32(2) + "FBssembly"); }, "library"},
      {"dangling reference", [](const std::string& s) { return ReplaceOnce(s, Ref(6) + Ref(7), Ref(6) + Ref(99)); }, "not referred to before it"},
      {"reference to another class", [](const std::string& s) { return ReplaceOnce(s, Ref(6) + Ref(7), Ref(6) + Ref(5)); }, "not referred to before it"},
      {"string member referring to an object",
       [](const std::string& s) { return ReplaceOnce(s, "\x06" + Le32(3) + "\x0B" "Crate title", Ref(7)); }, "non-string"},
      {"id defined twice", [](const std::string& s) { return ReplaceOnce(s, "\x06" + Le32(14) + "\x01" "b", "\x06" + Le32(10) + "\x01" "b"); }, "defined twice"},
      {"item array shared by two lists",
       [](const std::string& s) { return ReplaceOnce(s, "\x01" + Le32(6) + Le32(5) + Ref(9), "\x01" + Le32(6) + Le32(5) + Ref(8)); }, "not referred to before it"},
      {"size above capacity", [](const std::string& s) { return ReplaceOnce(s, Ref(8) + Le32(2) + Le32(2), Ref(8) + Le32(5) + Le32(2)); }, "above its capacity"},
      {"null entry inside the size", [](const std::string& s) { return ReplaceOnce(s, Ref(8) + Le32(2) + Le32(2), Ref(8) + Le32(3) + Le32(2)); }, "null entry"},
      {"entry beyond the size", [](const std::string& s) { return ReplaceOnce(s, Ref(8) + Le32(2) + Le32(2), Ref(8) + Le32(1) + Le32(2)); }, "beyond the list's size"},
      {"null run past the array", [](const std::string& s) { return ReplaceOnce(s, std::string("\x0D\x02\x07", 3), std::string("\x0D\x03\x07", 3)); }, "past the array length"},
      {"long null run past the array",
       [](const std::string& s) { return ReplaceOnce(s, std::string("\x0D\x02\x07", 3), "\x0E" + Le32(0x7FFFFFFF) + "\x07"); }, "past the array length"},
      {"jagged array", [](const std::string& s) { return ReplaceOnce(s, "\x07" + Le32(8) + std::string("\x00", 1), "\x07" + Le32(8) + "\x01"); }, "array kind"},
      {"enum with an object's metadata",
       [](const std::string& s) { return ReplaceOnce(s, "\x01" + Le32(-15) + Le32(-4), "\x01" + Le32(-15) + Le32(5)); }, "other metadata"},
      {"object with an enum's metadata",
       [](const std::string& s) { return ReplaceOnce(s, "\x01" + Le32(13) + Le32(7), "\x01" + Le32(13) + Le32(-4)); }, "unknown metadata"},
      {"unexpected record type", [](const std::string& s) { return ReplaceOnce(s, std::string("\x0D\x02\x07", 3), std::string("\x10\x02\x07", 3)); }, "unexpected record type 16"},
      {"string length past the end",
       [](const std::string& s) { return ReplaceOnce(s, "\x0B" "Crate title", std::string("\xFF\xFF\x03", 3) + "Crate title"); }, "past the end"},
      {"string length of six bytes",
       [](const std::string& s) { return ReplaceOnce(s, "\x0B" "Crate title", std::string("\xFF\xFF\xFF\xFF\x7F", 5) + "Crate title"); }, "out of range"},
      {"major version 2", [](const std::string& s) { return ReplaceOnce(s, std::string("\xFF\xFF\xFF\xFF\x01", 5), std::string("\xFF\xFF\xFF\xFF\x02", 5)); }, "major version"},
      {"header objects", [](const std::string& s) { return std::string(1, '\0') + Le32(1) + Le32(7) + s.substr(9); }, "header id"},
      {"data after the end", [](const std::string& s) { return s + std::string("\x00", 1); }, "after the message end"},
      {"no message end", [](const std::string& s) { return s.substr(0, s.size() - 1); }, "no message end"},
  };  // clang-format on

  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    const std::string bad = f.mutate(bytes);
    ASSERT_NE(bad, bytes) << f.name;
    std::string error;
    EXPECT_FALSE(Read(cs.schema, cs.crate, bad, &error)) << f.name;
    EXPECT_NE(error.find(f.reason), std::string::npos) << f.name << ": " << error;
  }
}

TEST(NrbfReader, RefusesEveryTruncation) {
  CrateSchema cs;
  const std::string bytes = CrateStream(cs);
  // Runs from the empty stream to one byte short. That last prefix lacks just the message end
  // record, so a complete graph alone is not enough.
  for (size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_FALSE(Read(cs.schema, cs.crate, std::string_view(bytes).substr(0, n))) << n;
  }
}

TEST(NrbfReader, RefusesAStreamOfAnotherShape) {
  CrateSchema cs;
  const std::string bytes = CrateStream(cs);
  std::string error;
  EXPECT_FALSE(Read(cs.schema, cs.item, bytes, &error));
  EXPECT_NE(error.find("root is not Item"), std::string::npos) << error;

  // The same class name with a field of another type.
  Schema other(kLibrary);
  other.AddEnum("Shade", 3);
  other.AddClass("Item", {{"label", FieldType::String, {}}, {"shade", FieldType::Enum, "Shade"}});
  const int crate = other.AddClass("Crate", {{"mark", FieldType::Single, {}},
                                             {"flag", FieldType::Bool, {}},
                                             {"title", FieldType::String, {}},
                                             {"shade", FieldType::Enum, "Shade"},
                                             {"items", FieldType::List, "Item"},
                                             {"spares", FieldType::List, "Item"},
                                             {"best", FieldType::Object, "Item"},
                                             {"ratio", FieldType::Single, {}}});
  ASSERT_TRUE(other.Finish());
  EXPECT_FALSE(Read(other, crate, bytes, &error));
  EXPECT_NE(error.find("primitive type"), std::string::npos) << error;
}

TEST(NrbfReader, LimitsBoundWhatIsRead) {
  CrateSchema cs;
  const std::string bytes = CrateStream(cs);
  std::string error;
  ReadLimits shortArrays;
  // The limit applies to the slots, not to the two entries in use.
  shortArrays.maxArrayLength = 3;  // the items' capacity is 4
  EXPECT_FALSE(Read(cs.schema, cs.crate, bytes, &error, shortArrays));
  EXPECT_NE(error.find("array length 4"), std::string::npos) << error;
  // A fresh set of limits, so that the array limit above can't cause the refusal instead.
  ReadLimits shortStrings;
  shortStrings.maxStringBytes = 10;  // "Crate title" has 11
  EXPECT_FALSE(Read(cs.schema, cs.crate, bytes, &error, shortStrings));
  EXPECT_NE(error.find("longer than allowed"), std::string::npos) << error;
}

TEST(NrbfReader, RefusesCycles) {
  CrateSchema cs;
  for (int length : {1, 3}) {
    Graph g;
    for (int i = 0; i < length; ++i) g.AddObject(cs.schema, cs.node);
    // Each node points to the next and the last to the first. Length 1 gives (0 + 1) % 1 = 0, a
    // node that refers to itself; length 3 gives 0 to 1 to 2 to 0.
    for (int i = 0; i < length; ++i) g.objects[static_cast<size_t>(i)].fields[0].ref = (i + 1) % length;
    g.root = 0;
    std::optional<std::string> bytes = Write(cs.schema, g);  // the writer itself copes with cycles
    ASSERT_TRUE(bytes);
    std::string error;
    EXPECT_FALSE(Read(cs.schema, cs.node, *bytes, &error)) << length;
    EXPECT_NE(error.find("cycle"), std::string::npos) << error;
  }
  // A chain ends in null and is fine.
  Graph chain;
  chain.AddObject(cs.schema, cs.node);
  chain.AddObject(cs.schema, cs.node);
  chain.objects[0].fields[0].ref = 1;
  chain.root = 0;
  std::optional<std::string> bytes = Write(cs.schema, chain);
  ASSERT_TRUE(bytes);
  EXPECT_TRUE(Read(cs.schema, cs.node, *bytes));
}

TEST(NrbfWriter, RefusesAGraphThatDoesNotFitTheSchema) {
  CrateSchema cs;
  struct Case {
    const char* name;
    std::function<void(Graph&)> spoil;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"enum out of range", [](Graph& g) { g.objects[0].fields[3].number = 3; }, "out of range"},
      {"bool 2", [](Graph& g) { g.objects[0].fields[1].number = 2; }, "bool"},
      {"object of another class", [](Graph& g) { g.objects[0].fields[6].ref = 0; }, "another class"},
      {"unknown object", [](Graph& g) { g.objects[0].fields[6].ref = 42; }, "unknown object"},
      {"text not UTF-8", [](Graph& g) { g.strings.push_back("\xFF"); }, "UTF-8"},
      {"null list entry", [](Graph& g) { g.objects[1].items.push_back(kNull); }, "list entry"},
      {"capacity below size", [](Graph& g) { g.objects[1].capacity = 0; }, "capacity"},
  };
  for (const Case& c : cases) {
    Graph g;
    g.root = g.AddObject(cs.schema, cs.crate);  // 0
    g.AddList(cs.item, {2});                    // 1
    g.AddObject(cs.schema, cs.item);            // 2
    g.objects[0].fields[4].ref = 1;
    g.objects[0].fields[6].ref = 2;
    ASSERT_TRUE(Write(cs.schema, g)) << c.name;
    c.spoil(g);
    std::string error;
    EXPECT_FALSE(Write(cs.schema, g, &error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(NrbfUtf8, Validation) {
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8("plain"));
  EXPECT_TRUE(IsValidUtf8("\xC3\xA9\xE2\x9C\x93\xF0\x9F\x8E\xB2"));  // é ✓ 🎲
  EXPECT_FALSE(IsValidUtf8("\x80"));
  EXPECT_FALSE(IsValidUtf8("\xC3"));
  EXPECT_FALSE(IsValidUtf8("\xE0\x80\x80"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // past U+10FFFF
}

}  // namespace
