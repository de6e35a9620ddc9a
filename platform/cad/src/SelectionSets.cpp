/*
 * Keeps lists of object ids under integer keys and names each by two words, the key and a fixed
 * mark. Find checks both, and Free goes through Find, so freeing a name twice fails the second
 * time.
 */
#include "SelectionSets.h"

namespace gm::cad {
namespace {
// The second word of a set's name; entity names carry 0 there.
constexpr Adesk::IntPtr kSetMark = 0x5353;
}  // namespace

SelectionSets& SelectionSets::Instance() {
  static SelectionSets sets;
  return sets;
}

bool SelectionSets::Create(const std::vector<AcDbObjectId>& ids, ads_name name) {
  // The limit counts the sets now held, so freeing one makes room.
  if (m_sets.size() >= kMaxSets) return false;
  const Adesk::IntPtr key = m_next++;
  m_sets[key] = ids;
  name[0] = key;
  name[1] = kSetMark;
  return true;
}

std::vector<AcDbObjectId>* SelectionSets::Find(const Adesk::IntPtr* name) {
  if (!name || name[1] != kSetMark) return nullptr;
  auto it = m_sets.find(name[0]);
  return it == m_sets.end() ? nullptr : &it->second;
}

bool SelectionSets::Free(const Adesk::IntPtr* name) {
  if (!Find(name)) return false;
  m_sets.erase(name[0]);
  return true;
}

}  // namespace gm::cad
