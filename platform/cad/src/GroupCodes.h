// What kind of value a drawing-format group code carries.
#pragma once
#include <string_view>

namespace gm::cad {

enum class ValueKind {
  kInvalid,
  kString,
  kPoint,     // x here, y at code + 10, z at code + 20
  kReal,
  kInt16,
  kInt32,
  kInt64,
  kBool,      // a 16-bit integer 0 or 1
  kBinary,    // hexadecimal text in a file, bytes in memory
  kHandle,    // hexadecimal handle text, kept as text
  kObjectId,  // a handle in a file, an object id in memory
};

ValueKind KindOfCode(int code);
// Codes that may stand in xrecord data (normal object groups).
bool IsXrecordDataCode(int code);
// Codes of extended data, 1000 to 1071.
bool IsXDataCode(int code);
// A group's text without the spaces and tabs around it (writers pad codes and values).
std::string_view TrimGroupText(std::string_view text);

}  // namespace gm::cad
