/*
 * Holds a registry root in memory and answers lookups by name regardless of case. Comparison,
 * ordering and hashing all fold names through towupper16, so the value index and the sorted subkey
 * set agree on which names are equal. A value list may be filled from deferred lines at first use,
 * and its index borrows the names stored in the list entries, which fixes the order of steps in
 * each change. Destroying a key moves a process-wide epoch, while ids let a reloaded tree take
 * over the identities of the old one.
 */
#include "RegistryTree.h"

#include <tchar.h>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace gm::registry {

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (towupper16(a[i]) != towupper16(b[i])) return false;
  return true;
}

// Folding to upper case decides where punctuation sorts: "a" comes before "_", since 0x41 is below
// 0x5F. When one name is a prefix of the other, the shorter comes first.
bool NameLess(std::u16string_view a, std::u16string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    WCHAR x = towupper16(a[i]), y = towupper16(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

size_t NameHash::operator()(std::u16string_view name) const {
  // FNV-1a over the upper-cased code units.
  uint64_t h = 14695981039346656037ULL;
  for (char16_t c : name) {
    h ^= towupper16(c);
    h *= 1099511628211ULL;
  }
  return static_cast<size_t>(h);
}

ValueList::List& ValueList::Loaded() const {
  if (m_deferred) {
    // Taken out of the member before Fill runs: Fill adds values through methods that call Loaded
    // again, and they must find nothing deferred or they would recurse.
    const auto deferred = std::move(m_deferred);
    m_deferred.reset();
    deferred->Fill(const_cast<ValueList&>(*this));
  }
  return m_values;
}

void ValueList::Reserve(size_t count) {
  Loaded();
  m_byName.reserve(count);
}

Value* ValueList::Find(std::u16string_view name) {
  Loaded();
  auto it = m_byName.find(name);
  return it == m_byName.end() ? nullptr : &*it->second;
}

std::pair<Value*, bool> ValueList::Insert(Value value) {
  Loaded();
  // Appended before it is indexed, because the index key is a view of the name inside the list
  // entry. A duplicate name is then taken off again.
  auto it = m_values.insert(m_values.end(), std::move(value));
  auto [named, bInserted] = m_byName.try_emplace(it->name, it);
  if (!bInserted) m_values.erase(it);
  return {&*named->second, bInserted};
}

Value& ValueList::push_back(Value value) {
  if (Value* old = Find(value.name)) {
    // The old value keeps its position and the case of its name.
    old->type = value.type;
    old->data = std::move(value.data);
    return *old;
  }
  return *Insert(std::move(value)).first;
}

void ValueList::Assign(Value& old, Value value) {
  Loaded();
  auto named = m_byName.find(old.name);
  const iterator it = named->second;
  // The index key views old.name, so it must go before the assignment overwrites that text. `old`
  // must belong to this list: the lookup result is used unchecked.
  m_byName.erase(named);
  old = std::move(value);
  m_byName.emplace(old.name, it);
}

bool ValueList::Erase(std::u16string_view name) {
  Loaded();
  auto found = m_byName.find(name);
  if (found == m_byName.end()) return false;
  const iterator it = found->second;
  m_byName.erase(found);
  m_cursor.Erasing(it, std::next(it));
  m_values.erase(it);
  return true;
}

Key* SubkeyList::Find(std::u16string_view name) const {
  auto it = m_keys.find(name);
  return it == m_keys.end() ? nullptr : it->get();
}

Key* SubkeyList::Insert(std::unique_ptr<Key> key) {
  // The new key may sort ahead of the cursor's entry and shift its position.
  m_cursor.Forget();
  return m_keys.insert(std::move(key)).first->get();
}

void SubkeyList::Remove(const Key* key) {
  auto it = m_keys.find(std::u16string_view(key->name));
  // The pointer check keeps a different key that bears the same name from being removed.
  if (it == m_keys.end() || it->get() != key) return;
  m_cursor.Erasing(it, std::next(it));
  m_keys.erase(it);
}

void SubkeyList::Rename(const Key* key, std::u16string newName) {
  auto it = m_keys.find(std::u16string_view(key->name));
  if (it == m_keys.end() || it->get() != key) return;
  m_cursor.Forget();
  // The set orders by name, so the name may change only while the node is outside it. The Key
  // object stays where it is, and pointers to it remain good.
  auto node = m_keys.extract(it);
  node.value()->name = std::move(newName);
  m_keys.insert(std::move(node));
}

Key* Key::AddSubkey(std::u16string childName, uint64_t when) {
  auto child = std::make_unique<Key>();
  child->name = std::move(childName);
  child->id = NewKeyId();
  child->lastWrite = when;
  return subkeys.Insert(std::move(child));
}

// An empty path yields this key itself.
Key* Key::Find(const std::vector<std::u16string>& path) {
  Key* key = this;
  for (const std::u16string& part : path) {
    key = key->FindSubkey(part);
    if (!key) return nullptr;
  }
  return key;
}

namespace {
std::atomic<uint64_t> g_keyEpoch{0};
}  // namespace

Key::~Key() { g_keyEpoch.fetch_add(1, std::memory_order_relaxed); }

uint64_t KeyEpoch() { return g_keyEpoch.load(std::memory_order_relaxed); }

uint64_t NewKeyId() {
  // Starts at 1, so the default id of 0 is not handed out first.
  static std::atomic<uint64_t> next{1};
  return next++;
}

uint64_t FileTimeNow() {
  // 11644473600 seconds lie between 1601-01-01 and 1970-01-01.
  auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  // 11644473600 seconds times 10000000 ticks gives the constant, the result for 1970-01-01.
  return static_cast<uint64_t>(since1970 / 100) + 116444736000000000ULL;
}

void CarryIdentities(Key& fresh, const Key* old) {
  // A key without a counterpart gets a new id, and so does everything below it, as null is passed
  // down.
  fresh.id = old ? old->id : NewKeyId();
  for (auto& child : fresh.subkeys) CarryIdentities(*child, old ? old->FindSubkey(child->name) : nullptr);
}

}  // namespace gm::registry
