/*
 * Builds the schema and graph that describe a stream, and supplies the list capacity and UTF-8
 * rules they need. Classes, objects and strings are named by their index in a vector, so entries
 * can refer to each other while the vectors grow. A schema is filled with AddClass and AddEnum and
 * then closed by Finish, which builds the name tables that Find and FindListElement search.
 */
#include "platform/nrbf.h"

#include <utility>

namespace platform::nrbf {

Schema::Schema(std::string libraryName) : libraryName_(std::move(libraryName)) {}

int Schema::AddClass(std::string name, std::vector<FieldLayout> fields) {
  ClassLayout c;
  c.name = std::move(name);
  c.fields = std::move(fields);
  classes_.push_back(std::move(c));
  // Each addition reopens the schema: the name tables do not know the new entry until Finish runs
  // again.
  finished_ = false;
  return ClassCount() - 1;
}

int Schema::AddEnum(std::string name, int32_t valueCount) {
  ClassLayout c;
  c.name = std::move(name);
  c.isEnum = true;
  c.enumCount = valueCount;
  classes_.push_back(std::move(c));
  finished_ = false;
  return ClassCount() - 1;
}

bool Schema::Finish(std::string* error) {
  auto fail = [&](std::string why) {
    if (error != nullptr) *error = std::move(why);
    finished_ = false;
    return false;
  };
  // Starts afresh, so Finish can be repeated after a failure or further additions.
  byName_.clear();
  byListName_.clear();
  // All names are registered before any field is resolved, so a class may refer to itself or to a
  // later one. Classes and enumerations share one set of names.
  for (size_t i = 0; i < classes_.size(); ++i) {
    if (classes_[i].name.empty()) return fail("a class without a name");
    if (!byName_.emplace(classes_[i].name, static_cast<int>(i)).second) return fail("class " + classes_[i].name + " added twice");
  }
  for (ClassLayout& c : classes_) {
    if (c.isEnum) {
      if (c.enumCount <= 0) return fail("enumeration " + c.name + " without values");
      continue;
    }
    for (FieldLayout& f : c.fields) {
      // Primitive and string fields keep -1; an index from an earlier Finish is dropped.
      f.typeIndex = -1;
      if (f.type != FieldType::Enum && f.type != FieldType::Object && f.type != FieldType::List) continue;
      auto it = byName_.find(f.typeName);
      if (it == byName_.end()) return fail(c.name + "." + f.name + " names unknown type " + f.typeName);
      // Object and List fields must both name a class, so an enumeration is refused as a list
      // element.
      const bool wantEnum = f.type == FieldType::Enum;
      if (classes_[static_cast<size_t>(it->second)].isEnum != wantEnum) {
        return fail(c.name + "." + f.name + ": " + f.typeName + (wantEnum ? " is not an enumeration" : " is an enumeration"));
      }
      f.typeIndex = it->second;
    }
  }
  for (size_t i = 0; i < classes_.size(); ++i) {
    if (!classes_[i].isEnum) byListName_.emplace(ListTypeName(static_cast<int>(i)), static_cast<int>(i));
  }
  finished_ = true;
  return true;
}

int Schema::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? -1 : it->second;
}

std::string Schema::ListTypeName(int elementClass) const {
  return "System.Collections.Generic.List`1[[" + Class(elementClass).name + ", " + libraryName_ + "]]";
}

int Schema::FindListElement(std::string_view listTypeName) const {
  auto it = byListName_.find(std::string(listTypeName));
  return it == byListName_.end() ? -1 : it->second;
}

int32_t Graph::AddObject(const Schema& schema, int classIndex) {
  Object o;
  o.classIndex = classIndex;
  // The index must be valid for the schema. The order of values is that of the layout's fields.
  o.fields.resize(schema.Class(classIndex).fields.size());
  objects.push_back(std::move(o));
  return static_cast<int32_t>(objects.size()) - 1;
}

// The items are stored as given, without a check that they refer to existing objects.
int32_t Graph::AddList(int elementClass, std::vector<int32_t> items) {
  Object o;
  o.classIndex = elementClass;
  o.isList = true;
  o.capacity = ListCapacityFor(static_cast<int32_t>(items.size()));
  // One step of the counter per Add: five items give version 5 and capacity 8.
  o.version = static_cast<int32_t>(items.size());
  o.items = std::move(items);
  objects.push_back(std::move(o));
  return static_cast<int32_t>(objects.size()) - 1;
}

// Equal texts are not merged; each call gets its own index.
int32_t Graph::AddString(std::string text) {
  strings.push_back(std::move(text));
  return static_cast<int32_t>(strings.size()) - 1;
}

int32_t ListCapacityFor(int32_t size) {
  // List<T> starts with no storage, takes 4 slots on the first Add and doubles when full.
  if (size <= 0) return 0;
  // 64 bits wide so that doubling cannot overflow: a size just above 2^30 reaches 2^31 and is then
  // cut to INT32_MAX.
  int64_t capacity = 4;
  while (capacity < size) capacity *= 2;
  return capacity > INT32_MAX ? INT32_MAX : static_cast<int32_t>(capacity);
}

// Decodes each sequence to its code point, because some invalid forms show only in the value.
// Empty text is valid.
bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra = 0;
    uint32_t cp = 0;
    // 0xC0 and 0xC1 are left out: they could only start overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07u;
    } else {
      return false;
    }
    // The lead byte and its followers must all fit, or the loop below would read past the end.
    if (n - i <= static_cast<size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0u) != 0x80u) return false;
      // Each follower adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    // Rejects values that fit a shorter form, such as E0 80 80, and those past the last code
    // point: F4 90 80 80 decodes to 0x110000.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
    if (cp >= 0xD800 && cp <= 0xDFFF) return false;
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

}  // namespace platform::nrbf
