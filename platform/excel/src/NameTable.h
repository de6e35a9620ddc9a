// Tables of the file format's names for Excel's constants (fill patterns, alignments,
// rule types, operators...), looked up both ways by the readers and the saver.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace gm::xl {

struct NameValue {
  const char* name;
  int32_t value;
};

// The value of a name; false for a name the table does not hold.
template <size_t N>
bool Lookup(const NameValue (&table)[N], std::string_view name, int32_t& value) {
  for (const NameValue& entry : table)
    if (name == entry.name) {
      value = entry.value;
      return true;
    }
  return false;
}

// The first name of a value; null for a value without one.
template <size_t N>
const char* NameOf(const NameValue (&table)[N], int32_t value) {
  for (const NameValue& entry : table)
    if (entry.value == value) return entry.name;
  return nullptr;
}

}  // namespace gm::xl
