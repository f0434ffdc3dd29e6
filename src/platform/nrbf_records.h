/*
 * Holds the byte codes and member names that the writer puts out and the reader compares against,
 * so a changed value takes effect on both sides at once.
 */
#pragma once
// Record and type codes of the MS-NRBF stream, shared by the writer and the reader.
#include <cstdint>

namespace platform::nrbf::records {

enum Record : uint8_t {
  kSerializedStreamHeader = 0,
  kClassWithId = 1,
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kBinaryObjectString = 6,
  kBinaryArray = 7,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  // The run length follows in one byte, so it reaches 255 at most; longer runs take the next code
  // with an int32 count.
  kObjectNullMultiple256 = 13,
  kObjectNullMultiple = 14,
};

enum BinaryType : uint8_t {
  kPrimitive = 0,
  kString = 1,
  kSystemClass = 3,
  kClass = 4,
};

enum PrimitiveType : uint8_t {
  kBoolean = 1,
  kInt32 = 8,
  kSingle = 11,
};

enum ArrayType : uint8_t { kSingleArray = 0 };

inline constexpr int32_t kMajorVersion = 1;
inline constexpr int32_t kMinorVersion = 0;

inline constexpr const char* kListItems = "_items";
inline constexpr const char* kListSize = "_size";
inline constexpr const char* kListVersion = "_version";
inline constexpr const char* kEnumValue = "value__";

}  // namespace platform::nrbf::records
