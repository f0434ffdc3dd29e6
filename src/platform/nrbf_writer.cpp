// Writes a graph the way the .NET binary formatter does, down to its object numbering:
// one counter hands out ids; every look-up of a reference object (root, member object, list
// array, array entry, string, the library) takes the next number whether or not the object is
// new, except a look-up of the same object as the one just before; each enumeration value
// takes the next number negated. Objects wait in a first-in first-out queue and are written
// after their referrer.
#include <cstring>
#include <deque>
#include <map>
#include <unordered_map>

#include "platform/nrbf.h"
#include "platform/nrbf_records.h"

namespace platform::nrbf {
namespace {

using namespace records;

// Output buffer whose encodings mirror the reader's Cursor. Integers go out low byte first, so
// I32(300) appends 2C 01 00 00.
class Bytes {
 public:
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void I32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int s = 0; s < 32; s += 8) out_.push_back(static_cast<char>((u >> s) & 0xFFu));
  }
  void F32(float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    I32(static_cast<int32_t>(u));
  }
  // Writes the length in 7-bit groups, low group first, with 0x80 set on a byte that another one
  // follows: 300 gives AC 02. The do loop makes an empty text come out as a single 0 byte.
  void Text(std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    do {
      uint8_t b = n & 0x7Fu;
      n >>= 7;
      if (n != 0) b |= 0x80u;
      U8(b);
    } while (n != 0);
    out_.append(s);
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// What the id counter tells apart.
struct Key {
  enum Kind : uint8_t { Library, Object, ListArray, EmptyArray, String } kind = Object;
  int32_t index = 0;  // Object, ListArray: object index; EmptyArray: element class; String: first index of the text
  bool operator==(const Key& o) const { return kind == o.kind && index == o.index; }
  // ids_ is an ordered map, so the key needs an order as well as equality. Comparing the kind
  // first keeps object 0, list array 0 and string 0 apart.
  bool operator<(const Key& o) const { return kind != o.kind ? kind < o.kind : index < o.index; }
};

class Writer {
 public:
  Writer(const Schema& schema, const Graph& graph, const ReadLimits& limits) : schema_(schema), graph_(graph), limits_(limits) {}

  std::optional<std::string> Run(std::string* error) {
    if (!Check(error)) return std::nullopt;
    for (size_t i = 0; i < graph_.strings.size(); ++i) firstString_.emplace(graph_.strings[i], static_cast<int32_t>(i));

    bool isNew = false;
    const Key root{Key::Object, graph_.root};
    const int32_t rootId = GetId(root, isNew);
    out_.U8(kSerializedStreamHeader);
    out_.I32(rootId);
    out_.I32(-1);  // no header objects
    out_.I32(kMajorVersion);
    out_.I32(kMinorVersion);

    queue_.push_back(root);
    bool first = true;
    while (!queue_.empty()) {
      const Key k = queue_.front();
      queue_.pop_front();
      const int32_t id = ids_.at(k);
      if (first) {
        // The formatter looks up the library of the root's type before writing it.
        if (!graph_.objects[static_cast<size_t>(k.index)].isList) EnsureLibrary();
        first = false;
      }
      if (k.kind == Key::Object) {
        const Object& o = graph_.objects[static_cast<size_t>(k.index)];
        if (o.isList) {
          WriteList(k.index, id);
        } else {
          WriteClass(o, id);
        }
      } else {
        WriteArray(k, id);
      }
    }
    FlushNulls();
    out_.U8(kMessageEnd);
    std::string bytes = out_.Take();
    // The reader's limits, so that nothing is written that the next read refuses.
    if (records_ > limits_.maxRecords) {
      if (error != nullptr) *error = "more than " + std::to_string(limits_.maxRecords) + " records";
      return std::nullopt;
    }
    if (bytes.size() > limits_.maxStreamBytes) {
      if (error != nullptr)
        *error = "stream of " + std::to_string(bytes.size()) + " bytes, more than the " + std::to_string(limits_.maxStreamBytes) +
                 " allowed";
      return std::nullopt;
    }
    return bytes;
  }

 private:
  bool Check(std::string* error) {
    auto fail = [&](std::string why) {
      if (error != nullptr) *error = std::move(why);
      return false;
    };
    if (!schema_.finished()) return fail("schema not finished");
    const auto objectCount = static_cast<int32_t>(graph_.objects.size());
    const auto stringCount = static_cast<int32_t>(graph_.strings.size());
    auto classOk = [&](int c) { return c >= 0 && c < schema_.ClassCount() && !schema_.Class(c).isEnum; };
    if (graph_.root < 0 || graph_.root >= objectCount || graph_.objects[static_cast<size_t>(graph_.root)].isList) {
      return fail("the root is not a class object");
    }
    for (const std::string& s : graph_.strings) {
      if (!IsValidUtf8(s)) return fail("a string is not UTF-8");
      if (s.size() > static_cast<size_t>(limits_.maxStringBytes)) return fail("a string longer than allowed");
    }
    for (int32_t i = 0; i < objectCount; ++i) {
      const Object& o = graph_.objects[static_cast<size_t>(i)];
      const std::string where = "object " + std::to_string(i);
      if (!classOk(o.classIndex)) return fail(where + " has no class of the schema");
      if (o.isList) {
        if (o.capacity < static_cast<int32_t>(o.items.size())) return fail(where + ": capacity below size");
        if (o.capacity > limits_.maxArrayLength)
          return fail(where + ": list capacity " + std::to_string(o.capacity) + " above the limit");
        for (int32_t item : o.items) {
          if (item < 0 || item >= objectCount) return fail(where + ": null or unknown list entry");
          const Object& e = graph_.objects[static_cast<size_t>(item)];
          if (e.isList || e.classIndex != o.classIndex) return fail(where + ": list entry of another class");
        }
        continue;
      }
      const ClassLayout& layout = schema_.Class(o.classIndex);
      if (o.fields.size() != layout.fields.size()) return fail(where + ": field count differs from " + layout.name);
      for (size_t f = 0; f < layout.fields.size(); ++f) {
        const FieldLayout& fl = layout.fields[f];
        const Value& v = o.fields[f];
        const std::string field = where + " " + layout.name + "." + fl.name;
        switch (fl.type) {
          case FieldType::Bool:
            if (v.number != 0 && v.number != 1) return fail(field + ": bool not 0 or 1");
            break;
          case FieldType::Int32:
          case FieldType::Single: break;
          case FieldType::Enum:
            if (v.number < 0 || v.number >= schema_.Class(fl.typeIndex).enumCount) return fail(field + ": value out of range");
            break;
          case FieldType::String:
            if (v.ref != kNull && (v.ref < 0 || v.ref >= stringCount)) return fail(field + ": unknown string");
            break;
          case FieldType::Object:
          case FieldType::List:
            if (v.ref == kNull) break;
            if (v.ref < 0 || v.ref >= objectCount) return fail(field + ": unknown object");
            {
              const Object& t = graph_.objects[static_cast<size_t>(v.ref)];
              if (t.isList != (fl.type == FieldType::List) || t.classIndex != fl.typeIndex) {
                return fail(field + ": object of another class");
              }
            }
            break;
        }
      }
    }
    return true;
  }

  // Starting from a counter of 3: text a gets 3, a again at once returns 3 and uses no number, b
  // gets 4, a once more returns 3 but uses up 5, so the next new object gets 6.
  int32_t GetId(const Key& k, bool& isNew) {
    if (hasPrevious_ && k == previous_) {
      isNew = false;
      return previousId_;
    }
    const int32_t candidate = currentId_++;
    auto [it, inserted] = ids_.emplace(k, candidate);
    isNew = inserted;
    // Recorded for a known key too, since the repeat test is about the last look-up, not the last
    // new id.
    previous_ = k;
    previousId_ = it->second;
    hasPrevious_ = true;
    return it->second;
  }

  // Uses up a number but leaves previous_ alone, so the same look-up before and after an
  // enumeration value still counts as repeated.
  int32_t ValueTypeId() { return -(currentId_++); }

  // Class, list and array records name this id, so the library record must be out before the first
  // of them. libraryId_ doubles as the done flag: ids start at 1, so 0 means not yet written.
  void EnsureLibrary() {
    if (libraryId_ != 0) return;
    bool isNew = false;
    libraryId_ = GetId(Key{Key::Library, 0}, isNew);
    FlushNulls();
    out_.U8(kBinaryLibrary);
    out_.I32(libraryId_);
    out_.Text(schema_.libraryName());
  }

  // Null array entries are gathered and written as one run before the next record.
  void FlushNulls() {
    // A run of 1 takes one byte, runs of 2 to 255 take two, and longer runs take five.
    if (pendingNulls_ == 0) return;
    if (pendingNulls_ == 1) {
      out_.U8(kObjectNull);
    } else if (pendingNulls_ < 256) {
      out_.U8(kObjectNullMultiple256);
      out_.U8(static_cast<uint8_t>(pendingNulls_));
    } else {
      out_.U8(kObjectNullMultiple);
      out_.I32(pendingNulls_);
    }
    pendingNulls_ = 0;
  }

  // Class record with metadata the first time a type name is written, class-with-id after.
  // Returns true when the metadata is to be written by the caller.
  bool BeginRecord(const std::string& typeName, int32_t id) {
    FlushNulls();
    auto it = metadataIds_.find(typeName);
    if (it != metadataIds_.end()) {
      out_.U8(kClassWithId);
      out_.I32(id);
      out_.I32(it->second);
      return false;
    }
    // The first record's own id becomes the metadata id that later records of this type refer to;
    // for an enumeration it is negative.
    metadataIds_.emplace(typeName, id);
    return true;
  }

  void WriteClass(const Object& o, int32_t id) {
    ++records_;
    const ClassLayout& layout = schema_.Class(o.classIndex);
    for (const FieldLayout& f : layout.fields) {
      if (f.type == FieldType::Enum || f.type == FieldType::Object) EnsureLibrary();
    }
    if (BeginRecord(layout.name, id)) {
      out_.U8(kClassWithMembersAndTypes);
      out_.I32(id);
      out_.Text(layout.name);
      out_.I32(static_cast<int32_t>(layout.fields.size()));
      for (const FieldLayout& f : layout.fields) out_.Text(f.name);
      for (const FieldLayout& f : layout.fields) out_.U8(BinaryTypeOf(f.type));
      for (const FieldLayout& f : layout.fields) WriteTypeInfo(f);
      out_.I32(libraryId_);
    }
    for (size_t i = 0; i < layout.fields.size(); ++i) WriteMember(layout.fields[i], o.fields[i]);
  }

  static uint8_t BinaryTypeOf(FieldType t) {
    switch (t) {
      case FieldType::Bool:
      case FieldType::Int32:
      case FieldType::Single: return kPrimitive;
      case FieldType::String: return kString;
      case FieldType::Enum:
      case FieldType::Object: return kClass;
      case FieldType::List: return kSystemClass;
    }
    return kPrimitive;
  }

  void WriteTypeInfo(const FieldLayout& f) {
    switch (f.type) {
      case FieldType::Bool: out_.U8(kBoolean); break;
      case FieldType::Int32: out_.U8(kInt32); break;
      case FieldType::Single: out_.U8(kSingle); break;
      case FieldType::String: break;
      case FieldType::Enum:
      case FieldType::Object:
        out_.Text(schema_.Class(f.typeIndex).name);
        out_.I32(libraryId_);
        break;
      case FieldType::List: out_.Text(schema_.ListTypeName(f.typeIndex)); break;
    }
  }

  void WriteMember(const FieldLayout& f, const Value& v) {
    switch (f.type) {
      case FieldType::Bool: out_.U8(static_cast<uint8_t>(v.number)); break;
      case FieldType::Int32: out_.I32(v.number); break;
      case FieldType::Single: out_.F32(v.single); break;
      case FieldType::String: WriteString(v.ref); break;
      case FieldType::Enum: WriteEnum(schema_.Class(f.typeIndex), v.number); break;
      case FieldType::Object:
      case FieldType::List: WriteReference(v.ref); break;
    }
  }

  // Looks up by the text's first index, so equal texts under different indices become references
  // to one string record.
  void WriteString(int32_t ref) {
    if (ref == kNull) {
      out_.U8(kObjectNull);
      return;
    }
    const std::string& text = graph_.strings[static_cast<size_t>(ref)];
    bool isNew = false;
    const int32_t id = GetId(Key{Key::String, firstString_.at(text)}, isNew);
    if (isNew) {
      ++records_;
      out_.U8(kBinaryObjectString);
      out_.I32(id);
      out_.Text(text);
    } else {
      out_.U8(kMemberReference);
      out_.I32(id);
    }
  }

  void WriteEnum(const ClassLayout& layout, int32_t value) {
    ++records_;
    // Taken before BeginRecord, which stores it as the metadata id on first use. Each value uses
    // up a number, even when the class-with-id form follows.
    const int32_t id = ValueTypeId();
    if (BeginRecord(layout.name, id)) {
      out_.U8(kClassWithMembersAndTypes);
      out_.I32(id);
      out_.Text(layout.name);
      out_.I32(1);
      out_.Text(kEnumValue);
      out_.U8(kPrimitive);
      out_.U8(kInt32);
      out_.I32(libraryId_);
    }
    out_.I32(value);
  }

  // A new object is only queued here; its record follows once the current one is finished, so
  // object records do not nest and deep graphs need no recursion.
  void WriteReference(int32_t ref) {
    if (ref == kNull) {
      out_.U8(kObjectNull);
      return;
    }
    const Key k{Key::Object, ref};
    bool isNew = false;
    const int32_t id = GetId(k, isNew);
    if (isNew) queue_.push_back(k);
    out_.U8(kMemberReference);
    out_.I32(id);
  }

  // An empty List<T> shares one static empty array per T, as the runtime's does.
  Key ArrayKey(int32_t listIndex) const {
    const Object& list = graph_.objects[static_cast<size_t>(listIndex)];
    // Capacity decides, not size: a list with capacity 4 and no items has an array of its own,
    // holding four nulls.
    if (list.capacity == 0) return Key{Key::EmptyArray, list.classIndex};
    return Key{Key::ListArray, listIndex};
  }

  // Writes the reference to the item array, the size and the version; the entries go into the
  // array's own record later, and the capacity appears there as the array length.
  void WriteList(int32_t index, int32_t id) {
    ++records_;
    const Object& list = graph_.objects[static_cast<size_t>(index)];
    EnsureLibrary();  // the item array's element type
    const std::string typeName = schema_.ListTypeName(list.classIndex);
    if (BeginRecord(typeName, id)) {
      out_.U8(kSystemClassWithMembersAndTypes);
      out_.I32(id);
      out_.Text(typeName);
      out_.I32(3);
      out_.Text(kListItems);
      out_.Text(kListSize);
      out_.Text(kListVersion);
      out_.U8(kClass);
      out_.U8(kPrimitive);
      out_.U8(kPrimitive);
      out_.Text(schema_.Class(list.classIndex).name + "[]");
      out_.I32(libraryId_);
      out_.U8(kInt32);
      out_.U8(kInt32);
    }
    const Key array = ArrayKey(index);
    bool isNew = false;
    const int32_t arrayId = GetId(array, isNew);
    if (isNew) queue_.push_back(array);
    out_.U8(kMemberReference);
    out_.I32(arrayId);
    out_.I32(static_cast<int32_t>(list.items.size()));
    out_.I32(list.version);
  }

  // Writes references for the items and counts the unused capacity as pending nulls. A list with
  // capacity 8 and 3 items gives length 8, three references and 5 nulls, which FlushNulls later
  // turns into the bytes 13 and 5.
  void WriteArray(const Key& k, int32_t id) {
    static const std::vector<int32_t> kNoItems;
    int elementClass = 0;
    int32_t length = 0;
    const std::vector<int32_t>* items = &kNoItems;
    if (k.kind == Key::EmptyArray) {
      elementClass = k.index;
    } else {
      const Object& list = graph_.objects[static_cast<size_t>(k.index)];
      elementClass = list.classIndex;
      length = list.capacity;
      items = &list.items;
    }
    ++records_;
    FlushNulls();
    out_.U8(kBinaryArray);
    out_.I32(id);
    out_.U8(kSingleArray);
    out_.I32(1);  // rank
    out_.I32(length);
    out_.U8(kClass);
    out_.Text(schema_.Class(elementClass).name);
    out_.I32(libraryId_);
    for (int32_t item : *items) {
      FlushNulls();
      const Key e{Key::Object, item};
      bool isNew = false;
      const int32_t itemId = GetId(e, isNew);
      if (isNew) queue_.push_back(e);
      out_.U8(kMemberReference);
      out_.I32(itemId);
    }
    pendingNulls_ += length - static_cast<int32_t>(items->size());
  }

  const Schema& schema_;
  const Graph& graph_;
  const ReadLimits limits_;
  Bytes out_;
  // Counted as the reader counts: classes, lists, arrays, strings and enumeration values, but not
  // the library.
  int32_t records_ = 0;
  // Starts at 1 because the reader refuses 0 as an object id.
  int32_t currentId_ = 1;
  std::map<Key, int32_t> ids_;
  Key previous_;
  int32_t previousId_ = 0;
  bool hasPrevious_ = false;
  int32_t libraryId_ = 0;
  std::deque<Key> queue_;
  std::unordered_map<std::string, int32_t> metadataIds_;
  std::unordered_map<std::string, int32_t> firstString_;
  int32_t pendingNulls_ = 0;
};

}  // namespace

std::optional<std::string> Write(const Schema& schema, const Graph& graph, std::string* error, const ReadLimits& limits) {
  Writer w(schema, graph, limits);
  return w.Run(error);
}

}  // namespace platform::nrbf
