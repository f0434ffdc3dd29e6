// Byte-exact comparisons with streams written by the runtime's binary formatter
// (tests/nrbf/golden/MakeGolden.cs).
#include <gtest/gtest.h>

#include "nrbf_test_util.h"

namespace {

using namespace nrbf_test;

// Builds a field value that points at something by index. The field's type in the schema decides
// the table: a String field's index goes into Graph::strings, a List or Object field's into
// Graph::objects.
Value Ref(int32_t ref) {
  Value v;
  v.ref = ref;
  return v;
}
// Int32, Bool and Enum fields share the number member, so Number(1) serves as a flag or as a Shade
// value alike.
Value Number(int32_t n) {
  Value v;
  v.number = n;
  return v;
}

TEST(NrbfGolden, StringReferencedTwiceIsOneRecordAndAReference) {
  GoldenSchema gs;
  Graph g;
  g.root = g.AddObject(gs.schema, gs.note);
  // Two equal texts: written once, the second as a member reference to the first.
  const int32_t a = g.AddString("Twice \u2713");
  const int32_t b = g.AddString("Twice \u2713");
  // Values go in the order the schema declares the fields: title, body, stars. The root was added
  // first, so it sits at index 0.
  g.objects[0].fields = {Ref(a), Ref(b), Number(3)};
  const std::string golden = GoldenBytes("string_twice.bin");
  // Write returns an optional, and an empty one never equals a string, so a refused graph fails
  // here as surely as a wrong byte.
  EXPECT_EQ(Write(gs.schema, g), golden);

  std::string error;
  std::optional<Graph> back = Read(gs.schema, gs.note, golden, &error);
  ASSERT_TRUE(back) << error;
  const Object& note = back->objects[static_cast<size_t>(back->root)];
  EXPECT_EQ(back->strings[static_cast<size_t>(note.fields[0].ref)], "Twice \u2713");
  EXPECT_EQ(note.fields[0].ref, note.fields[1].ref);  // one string, referenced twice
  EXPECT_EQ(note.fields[2].number, 3);
}

TEST(NrbfGolden, EnumFirstOccurrenceCarriesMetadataLaterOneReusesIt) {
  GoldenSchema gs;
  Graph g;
  g.root = g.AddObject(gs.schema, gs.pair);
  g.objects[0].fields = {Number(1), Number(1), Number(2)};  // Dark, true, Deep
  const std::string golden = GoldenBytes("enum_twice.bin");
  EXPECT_EQ(Write(gs.schema, g), golden);

  std::optional<Graph> back = Read(gs.schema, gs.pair, golden);
  ASSERT_TRUE(back);
  const Object& pair = back->objects[static_cast<size_t>(back->root)];
  EXPECT_EQ(pair.fields[0].number, 1);
  EXPECT_EQ(pair.fields[1].number, 1);
  EXPECT_EQ(pair.fields[2].number, 2);
}

TEST(NrbfGolden, ListWithCapacityAboveSizeEndsInANullRun) {
  GoldenSchema gs;
  Graph g;
  g.root = g.AddObject(gs.schema, gs.holder);
  std::vector<int32_t> items;
  const char* labels[] = {"a", "b", "c", "d", "e"};
  for (int i = 0; i < 5; ++i) {
    const int32_t o = g.AddObject(gs.schema, gs.item);
    const int32_t label = g.AddString(labels[i]);
    // The shades run 0, 1, 2, 0, 1, which keeps each below the enum's limit of 3 and leaves the
    // fifth item with the 1 checked below.
    g.objects[static_cast<size_t>(o)].fields = {Ref(label), Number(i % 3)};
    items.push_back(o);
  }
  const int32_t list = g.AddList(gs.item, items);
  // Two empty lists share the runtime's one empty array.
  const int32_t none = g.AddList(gs.item, {});
  const int32_t alsoNone = g.AddList(gs.item, {});
  g.objects[0].fields = {Ref(list), Ref(none), Ref(alsoNone)};
  // AddList picked this capacity itself: five items get eight slots, and the three left over form
  // the null run at the array's end.
  EXPECT_EQ(g.objects[static_cast<size_t>(list)].capacity, 8);
  const std::string golden = GoldenBytes("list_capacity.bin");
  EXPECT_EQ(Write(gs.schema, g), golden);

  std::string error;
  std::optional<Graph> back = Read(gs.schema, gs.holder, golden, &error);
  ASSERT_TRUE(back) << error;
  const Object& holder = back->objects[static_cast<size_t>(back->root)];
  const Object& readList = back->objects[static_cast<size_t>(holder.fields[0].ref)];
  ASSERT_TRUE(readList.isList);
  EXPECT_EQ(readList.capacity, 8);
  // A .NET list raises its version on each Add, so five adds leave 5.
  EXPECT_EQ(readList.version, 5);
  ASSERT_EQ(readList.items.size(), 5u);
  const Object& last = back->objects[static_cast<size_t>(readList.items[4])];
  EXPECT_EQ(back->strings[static_cast<size_t>(last.fields[0].ref)], "e");
  EXPECT_EQ(last.fields[1].number, 1);
  EXPECT_TRUE(back->objects[static_cast<size_t>(holder.fields[1].ref)].items.empty());
  // And what was read writes the same bytes again.
  EXPECT_EQ(Write(gs.schema, *back), golden);
}

TEST(NrbfGolden, ObjectReachedTwiceIsWrittenOnceAndReadAsOne) {
  // Holder.items holds the same Item twice: one record, two references; reading keeps one object.
  GoldenSchema gs;
  Graph g;
  g.root = g.AddObject(gs.schema, gs.holder);
  const int32_t item = g.AddObject(gs.schema, gs.item);
  g.objects[static_cast<size_t>(item)].fields = {Ref(g.AddString("same")), Number(0)};
  const int32_t list = g.AddList(gs.item, {item, item});
  const int32_t none = g.AddList(gs.item, {});
  // Both fields name one empty list object here, unlike the test above, where two separate lists
  // share just their array.
  g.objects[0].fields = {Ref(list), Ref(none), Ref(none)};
  std::optional<std::string> bytes = Write(gs.schema, g);
  ASSERT_TRUE(bytes);
  // The first and the last match coincide, so the label's text is not repeated in the stream.
  EXPECT_EQ(bytes->find("same"), bytes->rfind("same"));
  std::optional<Graph> back = Read(gs.schema, gs.holder, *bytes);
  ASSERT_TRUE(back);
  const Object& h = back->objects[static_cast<size_t>(back->root)];
  const Object& l = back->objects[static_cast<size_t>(h.fields[0].ref)];
  ASSERT_EQ(l.items.size(), 2u);
  EXPECT_EQ(l.items[0], l.items[1]);
  EXPECT_EQ(h.fields[1].ref, h.fields[2].ref);
}

}  // namespace
