#pragma once
// MS-NRBF, the .NET binary formatter's stream format, for plain records.
//
// A Schema lists the classes a file may hold (their recorded type names and fields, in member
// order), a Graph is one object graph of those classes, Write lays a graph out exactly as the
// .NET binary formatter does, and Read turns bytes back into a graph, accepting only what the
// schema describes.
//
// Layout written (the formatter's own): stream header; one library record for the schema's
// library; each object as a class record with member types (later objects of a class reuse its
// metadata through a class-with-id record); strings as string records, a repeated value as a
// member reference; enumeration members as nested records of the enumeration type with one
// int32 `value__`; each list as the system class System.Collections.Generic.List`1 with
// `_items`, `_size`, `_version`, its items in a separate single-dimension array whose length is
// the list's capacity (trailing empty slots as a null run); referenced objects after their
// referrer, in first-reference order; object identity kept (an object reached twice is written
// once); the message end. Object ids follow the formatter's own numbering.
//
// The reader is strict and bounded: only the record types above, only the schema's class names
// with exactly its members and member types, the schema's library, bools 0 or 1, valid UTF-8,
// enumeration values in range, every id defined once, every reference resolved (after the
// whole stream is read, without recursion) to an object of the expected class, no cycles,
// lists without null entries, nothing after the message end. Every count is checked against
// the bytes left and a cap, so memory stays proportional to the input.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::nrbf {

enum class FieldType : uint8_t {
  Bool,    // primitive Boolean
  Int32,   // primitive Int32
  Single,  // primitive Single (float)
  String,  // string or null
  Enum,    // a 32-bit enumeration (typeName: the enumeration)
  Object,  // a reference to an object of a class (typeName: the class), or null
  List,    // a reference to a List<T> of objects (typeName: T), or null
};

struct FieldLayout {
  std::string name;
  FieldType type = FieldType::Int32;
  std::string typeName;  // Enum, Object, List: the class or enumeration named
  int typeIndex = -1;    // resolved by Schema::Finish
};

struct ClassLayout {
  std::string name;  // the recorded full type name, e.g. "ItemSkin" or "Currency+CurrencyType"
  std::vector<FieldLayout> fields;
  bool isEnum = false;
  int32_t enumCount = 0;  // an enumeration's valid values are 0 .. enumCount - 1
};

class Schema {
 public:
  explicit Schema(std::string libraryName);

  // Fields may name classes added later; Finish resolves them. Both return the new index.
  int AddClass(std::string name, std::vector<FieldLayout> fields);
  int AddEnum(std::string name, int32_t valueCount);
  // Resolves field type names. False (with the reason) for an unknown name, a name of the wrong
  // kind, or a duplicate class. Read and Write refuse an unfinished schema.
  bool Finish(std::string* error = nullptr);
  bool finished() const { return finished_; }

  int Find(std::string_view name) const;  // -1 when unknown
  int ClassCount() const { return static_cast<int>(classes_.size()); }
  const ClassLayout& Class(int index) const { return classes_[static_cast<size_t>(index)]; }
  const std::string& libraryName() const { return libraryName_; }
  // "System.Collections.Generic.List`1[[ItemSkin, <library>]]".
  std::string ListTypeName(int elementClass) const;
  // The element class of a list type name, or -1.
  int FindListElement(std::string_view listTypeName) const;

 private:
  std::string libraryName_;
  std::vector<ClassLayout> classes_;
  std::unordered_map<std::string, int> byName_;
  std::unordered_map<std::string, int> byListName_;
  bool finished_ = false;
};

inline constexpr int32_t kNull = -1;

// One member value; which part is meaningful follows the field's type.
struct Value {
  int32_t number = 0;   // Bool (0 or 1), Int32, Enum
  float single = 0;     // Single
  int32_t ref = kNull;  // String: index into Graph::strings; Object, List: index into Graph::objects
};

struct Object {
  int classIndex = -1;  // the object's class; for a list, its element class
  bool isList = false;
  std::vector<Value> fields;   // a class object: one value per field of its layout
  std::vector<int32_t> items;  // a list: indices into Graph::objects, in order
  int32_t capacity = 0;        // a list: length of its item array (at least items.size())
  int32_t version = 0;         // a list: its modification counter
};

struct Graph {
  std::vector<Object> objects;
  std::vector<std::string> strings;
  int32_t root = kNull;

  // A class object with every field at its zero value (null for references).
  int32_t AddObject(const Schema& schema, int classIndex);
  // A list whose capacity and version are those of a List<T> filled by one Add per item.
  int32_t AddList(int elementClass, std::vector<int32_t> items);
  int32_t AddString(std::string text);
};

// The capacity a List<T> reaches when `size` items are added one by one to an empty list.
int32_t ListCapacityFor(int32_t size);

// The stream bytes of `graph`. nullopt (with the reason) when the graph does not fit the schema:
// a field count, kind or class that differs, a reference out of range, a null list entry, a
// capacity below the size, or text that is not UTF-8.
// What a stream may hold. The writer and the reader take the same limits, so that what one
// writes the other reads.
struct ReadLimits {
  int32_t maxStringBytes = 1 << 16;  // one string or type name
  int32_t maxArrayLength = 1 << 20;  // one list's capacity
  size_t maxStreamBytes = 1 << 26;   // the whole stream
  int32_t maxRecords = 1 << 20;      // objects, lists, arrays, strings and enumeration values
};

// The stream bytes of `graph`; also nullopt when the stream would pass one of `limits`.
std::optional<std::string> Write(const Schema& schema, const Graph& graph, std::string* error = nullptr,
                                 const ReadLimits& limits = {});

// The graph of a stream whose root is an object of `rootClass`. nullopt (with the reason,
// including the byte offset) for anything the schema does not describe, a stream past `limits`,
// and an object that no earlier record refers to (the formatter writes every object after its
// first referrer, so such a record is nothing a writer made).
std::optional<Graph> Read(const Schema& schema, int rootClass, std::string_view bytes, std::string* error = nullptr,
                          const ReadLimits& limits = {});

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace platform::nrbf
