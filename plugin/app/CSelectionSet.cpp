/*
 * Holds at most one host selection set: selecting again frees the previous one first. m_bHeld is
 * true only after acedSSGet returned RTNORM, and it decides whether there is a set to count or
 * free.
 */
#include "CSelectionSet.h"

#include <acutads.h>
#include <dbmain.h>

#include "UtiFunc.h"

int CSelectionSet::Select(const ACHAR* pszMode, const resbuf* pFilter) {
  Free();
  const int nResult = acedSSGet(pszMode, nullptr, nullptr, pFilter, m_name);
  m_bHeld = nResult == RTNORM;
  return nResult;
}

int CSelectionSet::SelectTables(const ACHAR* pszMode) {
  // The -4 entries make the two types alternatives; without them an entity would have to match
  // both. The list is needed only during the selection and is released right after.
  resbuf* pFilter =
      acutBuildList(-4, _T("<or"), RTDXF0, _T("INSERT"), RTDXF0, _T("ACAD_TABLE"), -4, _T("or>"), RTNONE);
  const int nResult = Select(pszMode, pFilter);
  acutRelRb(pFilter);
  return nResult;
}

Adesk::Int32 CSelectionSet::Length() const {
  Adesk::Int32 nLength = 0;
  if (!m_bHeld || acedSSLength(m_name, &nLength) != RTNORM) return 0;
  return nLength;
}

AcDbObjectId CSelectionSet::IdAt(Adesk::Int32 i, int nLine) const {
  ads_name entity;
  AcDbObjectId id;
  if (acedSSName(m_name, i, entity) != RTNORM) {
    CUtiFunc::PrintArxError(Acad::eInvalidAdsName, _T("AcadFunc"), nLine);
    return AcDbObjectId::kNull;
  }
  const Acad::ErrorStatus es = acdbGetObjectId(id, entity);
  if (es != Acad::eOk) {
    CUtiFunc::PrintArxError(es, _T("AcadFunc"), nLine);
    return AcDbObjectId::kNull;
  }
  return id;
}

void CSelectionSet::Free() {
  if (m_bHeld) acedSSFree(m_name);
  m_bHeld = false;
}
