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

bool NameLess(std::u16string_view a, std::u16string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    WCHAR x = towupper16(a[i]), y = towupper16(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

Key* Key::FindSubkey(std::u16string_view child) const {
  auto it = std::lower_bound(subkeys.begin(), subkeys.end(), child,
                             [](const std::unique_ptr<Key>& k, std::u16string_view n) { return NameLess(k->name, n); });
  return it != subkeys.end() && SameName((*it)->name, child) ? it->get() : nullptr;
}

Value* Key::FindValue(std::u16string_view valueName) {
  for (Value& v : values)
    if (SameName(v.name, valueName)) return &v;
  return nullptr;
}

Key* Key::AddSubkey(std::u16string childName, uint64_t when) {
  auto it = std::lower_bound(subkeys.begin(), subkeys.end(), childName,
                             [](const std::unique_ptr<Key>& k, std::u16string_view n) { return NameLess(k->name, n); });
  auto child = std::make_unique<Key>();
  child->name = std::move(childName);
  child->id = NewKeyId();
  child->lastWrite = when;
  return subkeys.insert(it, std::move(child))->get();
}

void Key::RemoveSubkey(const Key* child) {
  std::erase_if(subkeys, [child](const std::unique_ptr<Key>& k) { return k.get() == child; });
}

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
  static std::atomic<uint64_t> next{1};
  return next++;
}

uint64_t FileTimeNow() {
  // 11644473600 seconds lie between 1601-01-01 and 1970-01-01.
  auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  return static_cast<uint64_t>(since1970 / 100) + 116444736000000000ULL;
}

void CarryIdentities(Key& fresh, const Key* old) {
  fresh.id = old ? old->id : NewKeyId();
  for (auto& child : fresh.subkeys) CarryIdentities(*child, old ? old->FindSubkey(child->name) : nullptr);
}

}  // namespace gm::registry
