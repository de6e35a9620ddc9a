// The in-memory form of one registry root: a tree of keys holding typed values.
#pragma once
#include <windef.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gm::registry {

// Key and value names compare as the registry compares them: without regard to case.
bool SameName(std::u16string_view a, std::u16string_view b);
// Order of subkeys in enumeration: by upper-cased name, as Windows keeps its key index.
bool NameLess(std::u16string_view a, std::u16string_view b);

struct Value {
  std::u16string name;
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct Key {
  Key() = default;
  // Moves the key epoch on (see KeyEpoch).
  ~Key();
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;

  std::u16string name;
  // Identity of this key within the process: a handle to a deleted key must not
  // silently reach a new key created later under the same path.
  uint64_t id = 0;
  uint64_t lastWrite = 0;     // FILETIME ticks
  std::vector<Value> values;  // creation order ("registry order")
  std::vector<std::unique_ptr<Key>> subkeys;  // sorted with NameLess

  Key* FindSubkey(std::u16string_view name) const;
  Value* FindValue(std::u16string_view name);
  // Inserts a new, empty subkey at its sorted place.
  Key* AddSubkey(std::u16string name, uint64_t when);
  void RemoveSubkey(const Key* child);
  Key* Find(const std::vector<std::u16string>& path);
};

uint64_t NewKeyId();
// How many keys this process has destroyed: a key found while the epoch was E is
// still the same live object as long as the epoch is E.
uint64_t KeyEpoch();
// Current time as FILETIME ticks (100 ns since 1601-01-01 UTC).
uint64_t FileTimeNow();

// Gives every key of a freshly read tree the identity of the key at the same
// path in the tree it replaces, so open handles stay valid across a reload.
void CarryIdentities(Key& fresh, const Key* old);

}  // namespace gm::registry
