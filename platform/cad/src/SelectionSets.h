// Selection sets: named by an ads_name whose second word marks it as a set. The
// host holds at most 128 at a time; a set must be freed (acedSSFree).
#pragma once
#include <adsdef.h>
#include <dbid.h>

#include <map>
#include <vector>

namespace gm::cad {

class SelectionSets {
 public:
  static constexpr size_t kMaxSets = 128;
  static SelectionSets& Instance();

  // False when the host holds the most sets it can.
  bool Create(const std::vector<AcDbObjectId>& ids, ads_name name);
  // Null for a name that is no live set.
  std::vector<AcDbObjectId>* Find(const Adesk::IntPtr* name);
  bool Free(const Adesk::IntPtr* name);
  // The entities of the last set acedSSGet made ("P" at the selection prompt).
  std::vector<AcDbObjectId>& Previous() { return m_previous; }

 private:
  std::vector<AcDbObjectId> m_previous;
  std::map<Adesk::IntPtr, std::vector<AcDbObjectId>> m_sets;
  Adesk::IntPtr m_next = 1;
};

}  // namespace gm::cad
