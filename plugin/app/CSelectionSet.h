// A selection set of the host, freed when the object goes, on every way out of a
// command.
#pragma once
#include <acedads.h>
#include <dbid.h>

#include <vector>

class CSelectionSet {
 public:
  CSelectionSet() = default;
  ~CSelectionSet() { Free(); }
  CSelectionSet(const CSelectionSet&) = delete;
  CSelectionSet& operator=(const CSelectionSet&) = delete;

  // acedSSGet with the mode (null asks the user) and the filter; its result.
  int Select(const ACHAR* pszMode, const resbuf* pFilter);
  // Block references and host tables, the filter the link commands share.
  int SelectTables(const ACHAR* pszMode);
  Adesk::Int32 Length() const;
  // The id of the i-th entity; a failure is printed as the host error line and gives
  // the null id.
  AcDbObjectId IdAt(Adesk::Int32 i, int nLine) const;
  const ads_name& Name() const { return m_name; }
  void Free();

 private:
  ads_name m_name = {0, 0};
  bool m_bHeld = false;
};
