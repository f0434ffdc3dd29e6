// Strict reader. The stream is read once from front to back into a flat table of records
// (references kept as ids); when the message end has been read, references are resolved by
// table look-ups and the graph is checked for cycles with an explicit stack.
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/log.h"
#include "platform/nrbf.h"
#include "platform/nrbf_records.h"

namespace platform::nrbf {
namespace {

using namespace records;

std::string Quoted(std::string_view text) { return QuoteForLog(text); }

class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

  size_t offset() const { return pos_; }
  size_t left() const { return bytes_.size() - pos_; }

  bool U8(uint8_t& v) {
    if (left() < 1) return false;
    v = static_cast<uint8_t>(bytes_[pos_++]);
    return true;
  }
  bool I32(int32_t& v) {
    if (left() < 4) return false;
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k)
      u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[pos_ + static_cast<size_t>(k)])) << (8 * k);
    pos_ += 4;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool F32(float& v) {
    int32_t i = 0;
    if (!I32(i)) return false;
    const auto u = static_cast<uint32_t>(i);
    std::memcpy(&v, &u, sizeof v);
    return true;
  }
  // Length (7 bits per byte, at most 5 bytes) then the bytes. Returns an empty view on failure
  // and sets `why`.
  bool Text(std::string_view& out, int32_t maxBytes, const char*& why) {
    uint32_t length = 0;
    for (int k = 0;; ++k) {
      uint8_t b = 0;
      if (!U8(b)) {
        why = "truncated string length";
        return false;
      }
      if (k == 4 && (b & 0xF8u) != 0) {
        why = "string length out of range";
        return false;
      }
      length |= static_cast<uint32_t>(b & 0x7Fu) << (7 * k);
      if ((b & 0x80u) == 0) break;
    }
    if (length > static_cast<uint32_t>(maxBytes)) {
      why = "string longer than allowed";
      return false;
    }
    if (length > left()) {
      why = "string runs past the end";
      return false;
    }
    out = bytes_.substr(pos_, length);
    pos_ += length;
    if (!IsValidUtf8(out)) {
      why = "string is not UTF-8";
      return false;
    }
    return true;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

enum class RecKind : uint8_t { Class, List, Array, String, Enum };

struct RawRef {
  int32_t id = 0;  // 0: null
};

// One entry of the flat table. Which members mean something depends on kind; the others keep their
// defaults. For a List or Array, classIndex is the class of the items, and for a String it stays
// -1.
struct Rec {
  RecKind kind = RecKind::Class;
  int classIndex = -1;
  int32_t id = 0;
  size_t offset = 0;
  // Class: one value per field; refs hold ids (0 for null) in Value::ref until resolved.
  std::vector<Value> fields;
  // List.
  int32_t itemsId = 0;
  int32_t size = 0;
  int32_t version = 0;
  // Array: length and the entries that are references, as (slot, id).
  int32_t length = 0;
  std::vector<std::pair<int32_t, int32_t>> entries;
  // String.
  int32_t stringIndex = -1;
  // Filled while resolving: index in the graph (Class, List) and, for an array, its list.
  int32_t graphIndex = kNull;
  // The last list that claimed this array; a second claim is refused unless the length is 0.
  int32_t ownerList = kNull;
};

// Metadata carried by a record with member types, reused by class-with-id records.
struct Metadata {
  RecKind kind = RecKind::Class;  // Class, List or Enum
  int classIndex = -1;
};

class Reader {
 public:
  Reader(const Schema& schema, int rootClass, std::string_view bytes, const ReadLimits& limits)
      : schema_(schema), rootClass_(rootClass), in_(bytes), limits_(limits), bytes_(bytes.size()) {}

  std::optional<Graph> Run(std::string* error) {
    if (!schema_.finished()) return Refuse(error, "schema not finished");
    if (bytes_ > limits_.maxStreamBytes) {
      const std::string why =
          "stream of " + std::to_string(bytes_) + " bytes, more than the " + std::to_string(limits_.maxStreamBytes) + " allowed";
      if (error != nullptr) *error = why;
      return std::nullopt;
    }
    if (rootClass_ < 0 || rootClass_ >= schema_.ClassCount() || schema_.Class(rootClass_).isEnum) {
      return Refuse(error, "root class not in the schema");
    }
    if (!ReadHeader() || !ReadRecords() || !Resolve()) {
      if (error != nullptr) *error = error_;
      return std::nullopt;
    }
    return std::move(graph_);
  }

 private:
  std::optional<Graph> Refuse(std::string* error, const char* why) {
    if (error != nullptr) *error = why;
    return std::nullopt;
  }

  static constexpr size_t kNoOffset = static_cast<size_t>(-1);

  // Returns false so that callers can write it in their return statement, and keeps the first
  // message. The offset is that of the enclosing top-level record, even if the trouble lies in a
  // string or enumeration value nested in it.
  bool Fail(const std::string& why) {
    if (error_.empty()) error_ = recordStart_ == kNoOffset ? why : why + " at byte " + std::to_string(recordStart_);
    return false;
  }
  bool Truncated() { return Fail("truncated record"); }

  bool ReadText(std::string_view& out) {
    const char* why = nullptr;
    if (!in_.Text(out, limits_.maxStringBytes, why)) return Fail(why);
    return true;
  }
  bool ExpectText(std::string_view expected, const char* what) {
    std::string_view s;
    if (!ReadText(s)) return false;
    if (s != expected) return Fail(std::string("unexpected ") + what + " " + Quoted(s));
    return true;
  }
  bool ExpectU8(uint8_t expected, const char* what) {
    uint8_t b = 0;
    if (!in_.U8(b)) return Truncated();
    if (b != expected) return Fail(std::string("unexpected ") + what + " " + std::to_string(b));
    return true;
  }
  bool ExpectI32(int32_t expected, const char* what) {
    int32_t v = 0;
    if (!in_.I32(v)) return Truncated();
    if (v != expected) return Fail(std::string("unexpected ") + what + " " + std::to_string(v));
    return true;
  }
  // libraryId_ is 0 until the library record has been read, so a class that names a library before
  // that is refused, even if the number it gives is 0.
  bool ExpectLibrary() {
    int32_t lib = 0;
    if (!in_.I32(lib)) return Truncated();
    if (libraryId_ == 0 || lib != libraryId_) return Fail("unknown library id " + std::to_string(lib));
    return true;
  }

  // A new object id: never 0, never seen before; an object, list or array only once an earlier
  // record refers to it (or it is the root), so that nothing is kept for records nobody uses.
  bool NewId(int32_t id, RecKind kind, int classIndex, int32_t& recIndex) {
    if (id == 0) return Fail("object id 0");
    if (recs_.size() >= static_cast<size_t>(limits_.maxRecords)) {
      return Fail("more than " + std::to_string(limits_.maxRecords) + " records");
    }
    const bool isObject = kind == RecKind::Class || kind == RecKind::List || kind == RecKind::Array;
    if (isObject && id != rootId_ && referenced_.find(id) == referenced_.end()) {
      return Fail("object id " + std::to_string(id) + " not referred to before it");
    }
    if (!byId_.emplace(id, static_cast<int32_t>(recs_.size())).second)
      return Fail("object id " + std::to_string(id) + " defined twice");
    Rec r;
    r.kind = kind;
    r.classIndex = classIndex;
    r.id = id;
    r.offset = recordStart_;
    recIndex = static_cast<int32_t>(recs_.size());
    recs_.push_back(std::move(r));
    return true;
  }

  bool ReadHeader() {
    recordStart_ = 0;
    if (!ExpectU8(kSerializedStreamHeader, "first record")) return false;
    if (!in_.I32(rootId_)) return Truncated();
    if (rootId_ <= 0) return Fail("root id " + std::to_string(rootId_));
    if (!ExpectI32(-1, "header id")) return false;
    if (!ExpectI32(kMajorVersion, "major version")) return false;
    return ExpectI32(kMinorVersion, "minor version");
  }

  bool ReadRecords() {
    for (;;) {
      recordStart_ = in_.offset();
      uint8_t type = 0;
      if (!in_.U8(type)) return Fail("no message end");
      switch (type) {
        case kBinaryLibrary:
          if (!ReadLibrary()) return false;
          break;
        case kClassWithMembersAndTypes:
          if (!ReadClassWithTypes()) return false;
          break;
        case kSystemClassWithMembersAndTypes:
          if (!ReadListWithTypes()) return false;
          break;
        case kClassWithId:
          if (!ReadClassWithId()) return false;
          break;
        case kBinaryArray:
          if (!ReadArray()) return false;
          break;
        case kMessageEnd:
          if (in_.left() != 0) {
            recordStart_ = in_.offset();
            return Fail("data after the message end");
          }
          return true;
        default: return Fail("unexpected record type " + std::to_string(type));
      }
    }
  }

  bool ReadLibrary() {
    int32_t id = 0;
    if (!in_.I32(id)) return Truncated();
    if (libraryId_ != 0) return Fail("a second library");
    if (id <= 0) return Fail("library id " + std::to_string(id));
    if (!ExpectText(schema_.libraryName(), "library")) return false;
    libraryId_ = id;
    return true;
  }

  // Class info and member types of a record with members and types, checked against `layout`
  // once the name has been matched.
  bool ReadMemberTypes(const ClassLayout& layout) {
    if (!ExpectI32(static_cast<int32_t>(layout.fields.size()), "member count")) return false;
    for (const FieldLayout& f : layout.fields) {
      if (!ExpectText(f.name, "member name")) return false;
    }
    for (const FieldLayout& f : layout.fields) {
      uint8_t expected = kPrimitive;
      if (f.type == FieldType::String) expected = kString;
      if (f.type == FieldType::Enum || f.type == FieldType::Object) expected = kClass;
      if (f.type == FieldType::List) expected = kSystemClass;
      if (!ExpectU8(expected, "member type")) return false;
    }
    for (const FieldLayout& f : layout.fields) {
      switch (f.type) {
        case FieldType::Bool:
          if (!ExpectU8(kBoolean, "primitive type")) return false;
          break;
        case FieldType::Int32:
          if (!ExpectU8(kInt32, "primitive type")) return false;
          break;
        case FieldType::Single:
          if (!ExpectU8(kSingle, "primitive type")) return false;
          break;
        case FieldType::String: break;
        case FieldType::Enum:
        case FieldType::Object:
          if (!ExpectText(schema_.Class(f.typeIndex).name, "member class")) return false;
          if (!ExpectLibrary()) return false;
          break;
        case FieldType::List:
          if (!ExpectText(schema_.ListTypeName(f.typeIndex), "member class")) return false;
          break;
      }
    }
    return true;
  }

  bool ReadClassWithTypes() {
    int32_t id = 0;
    std::string_view name;
    if (!in_.I32(id)) return Truncated();
    if (!ReadText(name)) return false;
    const int c = schema_.Find(name);
    if (c < 0 || schema_.Class(c).isEnum) return Fail("unexpected class " + Quoted(name));
    if (!ReadMemberTypes(schema_.Class(c)) || !ExpectLibrary()) return false;
    int32_t rec = 0;
    if (!NewId(id, RecKind::Class, c, rec)) return false;
    if (id < 0) return Fail("negative id of an object");
    metadata_.emplace(id, Metadata{RecKind::Class, c});
    return ReadFields(rec);
  }

  // A list is a class with three fixed members: the item array, the size and the version. The
  // class index c is that of the items, found from the list's type name.
  bool ReadListWithTypes() {
    int32_t id = 0;
    std::string_view name;
    if (!in_.I32(id)) return Truncated();
    if (!ReadText(name)) return false;
    const int c = schema_.FindListElement(name);
    if (c < 0) return Fail("unexpected system class " + Quoted(name));
    // Each call consumes its bytes and || stops at the first mismatch, so this chain has to keep
    // the stream's order: names, member types, then the item array's class and library and the two
    // int32 codes.
    if (!ExpectI32(3, "member count") || !ExpectText(kListItems, "member name") || !ExpectText(kListSize, "member name") ||
        !ExpectText(kListVersion, "member name") || !ExpectU8(kClass, "member type") || !ExpectU8(kPrimitive, "member type") ||
        !ExpectU8(kPrimitive, "member type") || !ExpectText(schema_.Class(c).name + "[]", "item array class") ||
        !ExpectLibrary() || !ExpectU8(kInt32, "primitive type") || !ExpectU8(kInt32, "primitive type")) {
      return false;
    }
    int32_t rec = 0;
    if (!NewId(id, RecKind::List, c, rec)) return false;
    if (id < 0) return Fail("negative id of an object");
    metadata_.emplace(id, Metadata{RecKind::List, c});
    return ReadListFields(rec);
  }

  bool ReadClassWithId() {
    int32_t id = 0, metaId = 0;
    if (!in_.I32(id) || !in_.I32(metaId)) return Truncated();
    auto it = metadata_.find(metaId);
    if (it == metadata_.end() || it->second.kind == RecKind::Enum)
      return Fail("class-with-id of unknown metadata " + std::to_string(metaId));
    const Metadata m = it->second;
    int32_t rec = 0;
    if (!NewId(id, m.kind, m.classIndex, rec)) return false;
    if (id < 0) return Fail("negative id of an object");
    return m.kind == RecKind::List ? ReadListFields(rec) : ReadFields(rec);
  }

  bool ReadFields(int32_t rec) {
    const ClassLayout& layout = schema_.Class(recs_[static_cast<size_t>(rec)].classIndex);
    // The values are collected in a local vector because ReadMember may add string and enumeration
    // records to recs_, which can move the table. A reference to the record held across the loop
    // would dangle, so the record is looked up again afterwards.
    std::vector<Value> values(layout.fields.size());
    for (size_t i = 0; i < layout.fields.size(); ++i) {
      if (!ReadMember(layout.fields[i], values[i])) return false;
    }
    recs_[static_cast<size_t>(rec)].fields = std::move(values);
    return true;
  }

  bool ReadMember(const FieldLayout& f, Value& v) {
    switch (f.type) {
      case FieldType::Bool: {
        uint8_t b = 0;
        if (!in_.U8(b)) return Truncated();
        if (b > 1) return Fail(f.name + ": bool byte " + std::to_string(b));
        v.number = b;
        return true;
      }
      case FieldType::Int32:
        if (!in_.I32(v.number)) return Truncated();
        return true;
      case FieldType::Single:
        if (!in_.F32(v.single)) return Truncated();
        return true;
      case FieldType::String: return ReadStringMember(f, v);
      case FieldType::Enum: return ReadEnumMember(f, v);
      case FieldType::Object:
      case FieldType::List: {
        uint8_t t = 0;
        if (!in_.U8(t)) return Truncated();
        if (t == kObjectNull) {
          v.ref = 0;
          return true;
        }
        if (t != kMemberReference) return Fail(f.name + ": unexpected record type " + std::to_string(t));
        if (!in_.I32(v.ref)) return Truncated();
        if (v.ref <= 0) return Fail(f.name + ": reference to id " + std::to_string(v.ref));
        referenced_.insert(v.ref);
        return true;
      }
    }
    return false;
  }

  // Takes a string in full or as a reference to one. These references are not put in referenced_,
  // since NewId asks for no earlier reference to a string. An id that turns out to have no record,
  // or a record that is not a string, fails in ResolveClass.
  bool ReadStringMember(const FieldLayout& f, Value& v) {
    uint8_t t = 0;
    if (!in_.U8(t)) return Truncated();
    if (t == kObjectNull) {
      v.ref = 0;
      return true;
    }
    if (t == kMemberReference) {
      if (!in_.I32(v.ref)) return Truncated();
      if (v.ref <= 0) return Fail(f.name + ": reference to id " + std::to_string(v.ref));
      return true;
    }
    if (t != kBinaryObjectString) return Fail(f.name + ": unexpected record type " + std::to_string(t));
    int32_t id = 0;
    std::string_view text;
    if (!in_.I32(id)) return Truncated();
    if (!ReadText(text)) return false;
    if (id < 0) return Fail("negative id of a string");
    int32_t rec = 0;
    if (!NewId(id, RecKind::String, -1, rec)) return false;
    // The text is a view into the input, so it is copied here. The record keeps the string's
    // index, while the member keeps the id until ResolveClass replaces it.
    recs_[static_cast<size_t>(rec)].stringIndex = graph_.AddString(std::string(text));
    v.ref = id;
    return true;
  }

  // An enumeration value is a nested record: the enumeration's class record the first time,
  // class-with-id after; its one member is the int32 value.
  bool ReadEnumMember(const FieldLayout& f, Value& v) {
    const ClassLayout& e = schema_.Class(f.typeIndex);
    uint8_t t = 0;
    int32_t id = 0;
    if (!in_.U8(t)) return Truncated();
    if (t == kClassWithMembersAndTypes) {
      if (!in_.I32(id)) return Truncated();
      if (!ExpectText(e.name, "enumeration") || !ExpectI32(1, "member count") || !ExpectText(kEnumValue, "member name") ||
          !ExpectU8(kPrimitive, "member type") || !ExpectU8(kInt32, "primitive type") || !ExpectLibrary()) {
        return false;
      }
      int32_t rec = 0;
      // Negative ids are let through here, unlike for objects and strings, because the writer
      // numbers enumeration values that way.
      if (!NewId(id, RecKind::Enum, f.typeIndex, rec)) return false;
      metadata_.emplace(id, Metadata{RecKind::Enum, f.typeIndex});
    } else if (t == kClassWithId) {
      int32_t metaId = 0;
      if (!in_.I32(id) || !in_.I32(metaId)) return Truncated();
      auto it = metadata_.find(metaId);
      // The metadata must describe this field's own enumeration; that of another one is refused,
      // although both hold a single int32.
      if (it == metadata_.end() || it->second.kind != RecKind::Enum || it->second.classIndex != f.typeIndex) {
        return Fail(f.name + ": class-with-id of other metadata " + std::to_string(metaId));
      }
      int32_t rec = 0;
      if (!NewId(id, RecKind::Enum, f.typeIndex, rec)) return false;
    } else {
      return Fail(f.name + ": unexpected record type " + std::to_string(t));
    }
    if (!in_.I32(v.number)) return Truncated();
    if (v.number < 0 || v.number >= e.enumCount) return Fail(f.name + ": " + e.name + " value " + std::to_string(v.number));
    return true;
  }

  // Shared by the typed and the class-with-id form of a list. It stores the array's id without
  // looking it up, since the array's record may still be ahead.
  bool ReadListFields(int32_t rec) {
    uint8_t t = 0;
    int32_t itemsId = 0, size = 0, version = 0;
    if (!in_.U8(t)) return Truncated();
    if (t != kMemberReference) return Fail("_items: unexpected record type " + std::to_string(t));
    if (!in_.I32(itemsId) || !in_.I32(size) || !in_.I32(version)) return Truncated();
    if (itemsId <= 0) return Fail("_items: reference to id " + std::to_string(itemsId));
    referenced_.insert(itemsId);
    if (size < 0) return Fail("negative list size");
    Rec& r = recs_[static_cast<size_t>(rec)];
    r.itemsId = itemsId;
    r.size = size;
    r.version = version;
    return true;
  }

  // Covers the array's slots with references and null runs until filled reaches length. For a
  // length of 4, references to a and b followed by a run of 2 nulls give the entries (0, a) and
  // (1, b), and filled goes 1, 2, 4.
  bool ReadArray() {
    int32_t id = 0, length = 0;
    std::string_view name;
    if (!in_.I32(id)) return Truncated();
    if (!ExpectU8(kSingleArray, "array kind") || !ExpectI32(1, "array rank")) return false;
    if (!in_.I32(length)) return Truncated();
    if (length < 0 || length > limits_.maxArrayLength) return Fail("array length " + std::to_string(length));
    if (!ExpectU8(kClass, "array item type") || !ReadText(name)) return false;
    const int c = schema_.Find(name);
    if (c < 0 || schema_.Class(c).isEnum) return Fail("array of unexpected class " + Quoted(name));
    if (!ExpectLibrary()) return false;
    int32_t rec = 0;
    if (!NewId(id, RecKind::Array, c, rec)) return false;
    if (id < 0) return Fail("negative id of an object");
    std::vector<std::pair<int32_t, int32_t>> entries;
    int32_t filled = 0;
    while (filled < length) {
      uint8_t t = 0;
      if (!in_.U8(t)) return Truncated();
      int32_t count = 0;
      if (t == kMemberReference) {
        int32_t ref = 0;
        if (!in_.I32(ref)) return Truncated();
        if (ref <= 0) return Fail("array entry: reference to id " + std::to_string(ref));
        referenced_.insert(ref);
        entries.emplace_back(filled, ref);
        count = 1;
      } else if (t == kObjectNull) {
        count = 1;
      } else if (t == kObjectNullMultiple256) {
        uint8_t n = 0;
        if (!in_.U8(n)) return Truncated();
        count = n;
      } else if (t == kObjectNullMultiple) {
        if (!in_.I32(count)) return Truncated();
      } else {
        return Fail("array entry: unexpected record type " + std::to_string(t));
      }
      // A run of 0 would make no progress and is refused along with negative ones. Comparing with
      // the remaining slots, instead of adding count to filled first, keeps an int32 count near
      // its maximum from overflowing.
      if (count <= 0 || count > length - filled) return Fail("array entries past the array length");
      filled += count;
    }
    Rec& r = recs_[static_cast<size_t>(rec)];
    r.length = length;
    r.entries = std::move(entries);
    return true;
  }

  // Looks up a referenced record; the message end has been read, so a miss is dangling.
  bool Target(int32_t id, const char* what, Rec*& out) {
    auto it = byId_.find(id);
    if (it == byId_.end()) return Fail(std::string(what) + ": dangling reference to id " + std::to_string(id));
    out = &recs_[static_cast<size_t>(it->second)];
    return true;
  }

  // Two passes are needed because references may point forward: ids can be replaced only when
  // their targets have an index. For the records class, string, list, array, class the graph
  // indices are 0, none, 1, none, 2. Neither recs_ nor, in the second pass, graph_.objects grows,
  // so pointers into them stay valid.
  bool Resolve() {
    // Graph indices for objects and lists, in stream order.
    for (Rec& r : recs_) {
      if (r.kind != RecKind::Class && r.kind != RecKind::List) continue;
      Object o;
      o.classIndex = r.classIndex;
      o.isList = r.kind == RecKind::List;
      r.graphIndex = static_cast<int32_t>(graph_.objects.size());
      graph_.objects.push_back(std::move(o));
    }
    Rec* root = nullptr;
    recordStart_ = kNoOffset;
    if (!Target(rootId_, "root", root)) return false;
    if (root->kind != RecKind::Class || root->classIndex != rootClass_) {
      return Fail("root is not " + schema_.Class(rootClass_).name);
    }
    graph_.root = root->graphIndex;

    for (Rec& r : recs_) {
      recordStart_ = r.offset;
      if (r.kind == RecKind::Class) {
        if (!ResolveClass(r)) return false;
      } else if (r.kind == RecKind::List) {
        if (!ResolveList(r)) return false;
      }
    }
    return CheckAcyclic();
  }

  bool ResolveClass(Rec& r) {
    const ClassLayout& layout = schema_.Class(r.classIndex);
    Object& o = graph_.objects[static_cast<size_t>(r.graphIndex)];
    o.fields = std::move(r.fields);
    for (size_t i = 0; i < layout.fields.size(); ++i) {
      const FieldLayout& f = layout.fields[i];
      Value& v = o.fields[i];
      if (f.type != FieldType::String && f.type != FieldType::Object && f.type != FieldType::List) continue;
      // In the stream 0 means null, but in the graph 0 is a valid index, so null has to become
      // kNull here.
      if (v.ref == 0) {
        v.ref = kNull;
        continue;
      }
      Rec* t = nullptr;
      if (!Target(v.ref, f.name.c_str(), t)) return false;
      if (f.type == FieldType::String) {
        if (t->kind != RecKind::String) return Fail(f.name + ": reference to a non-string");
        v.ref = t->stringIndex;
        continue;
      }
      // For a list field typeIndex is the class of the items, which is also what a list record
      // keeps in classIndex, so one comparison serves both cases.
      const RecKind want = f.type == FieldType::List ? RecKind::List : RecKind::Class;
      if (t->kind != want || t->classIndex != f.typeIndex) return Fail(f.name + ": reference to an object of another class");
      v.ref = t->graphIndex;
    }
    return true;
  }

  // Copies the used slots of the item array into the list. Together the checks require slots 0 to
  // size - 1 to be filled and the rest to be null. With capacity 4 and size 2, entries in slots 0
  // and 1 pass; entries in 0 and 2 fail, because slot 2 lies beyond the size.
  bool ResolveList(Rec& r) {
    Rec* a = nullptr;
    if (!Target(r.itemsId, "_items", a)) return false;
    if (a->kind != RecKind::Array || a->classIndex != r.classIndex) return Fail("_items: reference to a non-matching array");
    // An empty array may be shared (the runtime shares one per item type); a filled one may not.
    if (a->ownerList != kNull && a->length != 0) return Fail("item array shared by two lists");
    a->ownerList = r.graphIndex;
    if (r.size > a->length) return Fail("list size above its capacity");
    // Fewer entries than the size means that a used slot is null. The test also bounds the reserve
    // below by the entries really read.
    if (static_cast<size_t>(r.size) > a->entries.size()) return Fail("null entry in a list");
    Object& o = graph_.objects[static_cast<size_t>(r.graphIndex)];
    o.capacity = a->length;
    o.version = r.version;
    o.items.reserve(static_cast<size_t>(r.size));
    for (size_t k = 0; k < a->entries.size(); ++k) {
      const auto [slot, id] = a->entries[k];
      if (slot >= r.size) return Fail("list entry beyond the list's size");
      // Catches a gap that the count alone misses: with size 3 and entries in slots 0, 2 and 3,
      // the second entry has k = 1 but slot 2.
      if (slot != static_cast<int32_t>(k)) return Fail("null entry in a list");
      Rec* t = nullptr;
      if (!Target(id, "list entry", t)) return false;
      if (t->kind != RecKind::Class || t->classIndex != r.classIndex) return Fail("list entry of another class");
      o.items.push_back(t->graphIndex);
    }
    return true;
  }

  // Depth-first over object references with an explicit stack; a back edge is a cycle.
  bool CheckAcyclic() {
    // White is unvisited, Grey is on the stack and Black is finished. Reaching a Black object is
    // no cycle, so two fields may share one. If A refers to B and B back to A, A is still Grey
    // when B's edge is followed, and the read fails.
    enum : uint8_t { White, Grey, Black };
    std::vector<uint8_t> colour(graph_.objects.size(), White);
    struct Frame {
      int32_t object;
      size_t next;  // next edge to follow
    };
    auto edgeCount = [&](const Object& o) { return o.isList ? o.items.size() : o.fields.size(); };
    auto edge = [&](const Object& o, size_t k) -> int32_t {
      if (o.isList) return o.items[k];
      // A string's ref is an index into the strings, so following it here would land on an
      // unrelated object.
      const FieldType t = schema_.Class(o.classIndex).fields[k].type;
      return (t == FieldType::Object || t == FieldType::List) ? o.fields[k].ref : kNull;
    };
    std::vector<Frame> stack;
    for (size_t start = 0; start < graph_.objects.size(); ++start) {
      if (colour[start] != White) continue;
      colour[start] = Grey;
      stack.push_back({static_cast<int32_t>(start), 0});
      while (!stack.empty()) {
        Frame& fr = stack.back();
        const Object& o = graph_.objects[static_cast<size_t>(fr.object)];
        if (fr.next == edgeCount(o)) {
          colour[static_cast<size_t>(fr.object)] = Black;
          stack.pop_back();
          continue;
        }
        // next is advanced before the push below, which can move the stack and leave fr dangling;
        // fr must not be used after that push.
        const int32_t to = edge(o, fr.next++);
        if (to == kNull) continue;
        if (colour[static_cast<size_t>(to)] == Grey) {
          recordStart_ = kNoOffset;
          return Fail("reference cycle through " + schema_.Class(graph_.objects[static_cast<size_t>(to)].classIndex).name);
        }
        if (colour[static_cast<size_t>(to)] == White) {
          colour[static_cast<size_t>(to)] = Grey;
          stack.push_back({to, 0});
        }
      }
    }
    return true;
  }

  const Schema& schema_;
  const int rootClass_;
  Cursor in_;
  const ReadLimits limits_;
  Graph graph_;
  std::vector<Rec> recs_;
  std::unordered_map<int32_t, int32_t> byId_;
  std::unordered_map<int32_t, Metadata> metadata_;
  // Ids named so far by object and list members, by lists for their item arrays and by array
  // entries; NewId consults it.
  std::unordered_set<int32_t> referenced_;
  const size_t bytes_;
  int32_t rootId_ = 0;
  int32_t libraryId_ = 0;
  size_t recordStart_ = 0;
  std::string error_;
};

}  // namespace

// On failure the result is empty and error, if not null, receives the first reason; on success
// error is left untouched.
std::optional<Graph> Read(const Schema& schema, int rootClass, std::string_view bytes, std::string* error,
                          const ReadLimits& limits) {
  Reader r(schema, rootClass, bytes, limits);
  return r.Run(error);
}

}  // namespace platform::nrbf
