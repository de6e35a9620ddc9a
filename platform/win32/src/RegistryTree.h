// The in-memory form of one registry root: a tree of keys holding typed values.
#pragma once
#include <windef.h>

#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gm::registry {

// Key and value names compare as the registry compares them: without regard to case.
bool SameName(std::u16string_view a, std::u16string_view b);
// Order of subkeys in enumeration: by upper-cased name, as Windows keeps its key index.
bool NameLess(std::u16string_view a, std::u16string_view b);

// A hash of a name that agrees with SameName.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::u16string_view name) const;
};
struct NameEqual {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const { return SameName(a, b); }
};

struct Value {
  std::u16string name;
  DWORD type = 0;
  std::vector<BYTE> data;
};

// Reaches the entry at a position of a list that is walked rather than indexed:
// from the position reached last, from the front or from the back, whichever is
// nearest. Enumerations ask for one position after another, so each costs a step.
template <class Iterator>
class PositionCursor {
 public:
  template <class List>
  Iterator At(List& list, size_t index) {
    const size_t size = list.size();
    size_t fromCursor = m_bValid ? (index > m_index ? index - m_index : m_index - index) : SIZE_MAX;
    if (index <= fromCursor && index <= size - index) {
      m_it = list.begin();
      m_index = 0;
    } else if (size - index < fromCursor) {
      m_it = list.end();
      m_index = size;
    }
    for (; m_index < index; ++m_index) ++m_it;
    for (; m_index > index; --m_index) --m_it;
    m_bValid = true;
    return m_it;
  }
  // Called before the entry at `it` goes: the cursor stays on the same position.
  void Erasing(Iterator it, Iterator next) {
    if (m_bValid && it == m_it)
      m_it = next;
    else
      m_bValid = false;  // which side the entry lay on is not known without a walk
  }
  void Forget() { m_bValid = false; }

 private:
  bool m_bValid = false;
  size_t m_index = 0;
  Iterator m_it{};
};

class ValueList;

// Values of a key that are read when first asked for, from lines known to be sound.
class DeferredValues {
 public:
  virtual ~DeferredValues() = default;
  virtual void Fill(ValueList& values) const = 0;
  // The values' lines as their file holds them, the last one ending with its newline.
  virtual std::string_view Lines() const = 0;
};

// A key's values in creation order ("registry order"), found by name in constant time.
class ValueList {
  using List = std::list<Value>;

 public:
  using iterator = List::iterator;
  using const_iterator = List::const_iterator;

  ValueList() = default;
  ValueList(const ValueList&) = delete;
  ValueList& operator=(const ValueList&) = delete;

  size_t size() const { return Loaded().size(); }
  bool empty() const { return Loaded().empty(); }
  iterator begin() { return Loaded().begin(); }
  iterator end() { return Loaded().end(); }
  const_iterator begin() const { return Loaded().begin(); }
  const_iterator end() const { return Loaded().end(); }
  // The value at a position of the enumeration order.
  const Value& operator[](size_t index) const { return *m_cursor.At(Loaded(), index); }
  Value& operator[](size_t index) { return const_cast<Value&>(std::as_const(*this)[index]); }

  // A value's name is its key in the list: it changes only through Assign.
  Value* Find(std::u16string_view name);
  // Appends a value unless the list holds its name already: the value of the name,
  // and whether it is the new one.
  std::pair<Value*, bool> Insert(Value value);
  // Appends a value. A key holds one value of a name: should the list hold the name
  // already, that value takes the new type and data in its place.
  Value& push_back(Value value);
  // Replaces a value of the list with one of the same name, perhaps in another case.
  void Assign(Value& old, Value value);
  bool Erase(std::u16string_view name);
  // Makes room in the index for this many values in all.
  void Reserve(size_t count);
  // Leaves an empty list's values to be read when first asked for.
  void Defer(std::shared_ptr<const DeferredValues> values) { m_deferred = std::move(values); }
  // The lines of values not read yet; empty once they are.
  std::string_view DeferredLines() const { return m_deferred ? m_deferred->Lines() : std::string_view(); }

 private:
  List& Loaded() const;

  mutable List m_values;
  // Keyed by the names in the list's own entries, which never move.
  std::unordered_map<std::u16string_view, iterator, NameHash, NameEqual> m_byName;
  mutable PositionCursor<const_iterator> m_cursor;
  mutable std::shared_ptr<const DeferredValues> m_deferred;
};

struct Key;

// Orders keys by name (NameLess) and finds them by a bare name as well.
struct KeyOrder {
  using is_transparent = void;
  static std::u16string_view NameOf(std::u16string_view name) { return name; }
  static std::u16string_view NameOf(const std::unique_ptr<Key>& key);
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return NameLess(NameOf(a), NameOf(b));
  }
};

// A key's subkeys in enumeration order, found, added and removed by name in
// logarithmic time.
class SubkeyList {
  using Set = std::set<std::unique_ptr<Key>, KeyOrder>;

 public:
  using const_iterator = Set::const_iterator;

  SubkeyList() = default;
  SubkeyList(const SubkeyList&) = delete;
  SubkeyList& operator=(const SubkeyList&) = delete;

  size_t size() const { return m_keys.size(); }
  bool empty() const { return m_keys.empty(); }
  const_iterator begin() const { return m_keys.begin(); }
  const_iterator end() const { return m_keys.end(); }
  // The subkey at a position of the enumeration order.
  const std::unique_ptr<Key>& operator[](size_t index) const { return *m_cursor.At(m_keys, index); }

  Key* Find(std::u16string_view name) const;
  // Inserts a key whose name the list does not hold yet (else the one it holds is the result).
  Key* Insert(std::unique_ptr<Key> key);
  void Remove(const Key* key);
  // Gives a key of the list a name no other key of it bears (or its own in another
  // case); it keeps its identity and everything below it.
  void Rename(const Key* key, std::u16string newName);

 private:
  Set m_keys;
  mutable PositionCursor<const_iterator> m_cursor;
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
  uint64_t lastWrite = 0;  // FILETIME ticks
  ValueList values;
  SubkeyList subkeys;

  Key* FindSubkey(std::u16string_view name) const { return subkeys.Find(name); }
  Value* FindValue(std::u16string_view name) { return values.Find(name); }
  // Inserts a new, empty subkey at its sorted place.
  Key* AddSubkey(std::u16string name, uint64_t when);
  void RemoveSubkey(const Key* child) { subkeys.Remove(child); }
  Key* Find(const std::vector<std::u16string>& path);
};

inline std::u16string_view KeyOrder::NameOf(const std::unique_ptr<Key>& key) { return key->name; }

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
