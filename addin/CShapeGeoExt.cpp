/*
 * Compares drawing-object extents with a small tolerance and keeps those already met in a growing
 * list. A lookup walks the list from the front and asks each stored entry whether it matches, so
 * its cost grows with the list and the earliest match wins. Adding does not look for duplicates; a
 * caller that wants distinct entries calls Find first.
 */
#include "CShapeGeoExt.h"

#include <cmath>

namespace {
bool Near(double a, double b) { return std::fabs(a - b) < 1e-6; }
}  // namespace

CShapeGeoExt::CShapeGeoExt(double dLeft, double dTop, double dWidth, double dHeight, int nReserved1, int nReserved2)
    : m_dLeft(dLeft), m_dTop(dTop), m_dWidth(dWidth), m_dHeight(dHeight), m_nReserved1(nReserved1), m_nReserved2(nReserved2) {}

// CObject cannot be copied, so its default constructor is named here and the assignment fills the
// fields.
CShapeGeoExt::CShapeGeoExt(const CShapeGeoExt& other) : CObject() { *this = other; }

CShapeGeoExt& CShapeGeoExt::operator=(const CShapeGeoExt& other) {
  m_dLeft = other.m_dLeft;
  m_dTop = other.m_dTop;
  m_dWidth = other.m_dWidth;
  m_dHeight = other.m_dHeight;
  m_nReserved1 = other.m_nReserved1;
  m_nReserved2 = other.m_nReserved2;
  return *this;
}

BOOL CShapeGeoExt::IsSameAs(const CShapeGeoExt& searched) const {
  if (!Near(m_dLeft, searched.m_dLeft) || !Near(m_dTop, searched.m_dTop) || !Near(m_dWidth, searched.m_dWidth) ||
      !Near(m_dHeight, searched.m_dHeight))
    return FALSE;
  // Sizes have already matched, so testing the searched entry alone is enough. Two entries of
  // height 0 with integers 1 and 2 are equal; at height 5 they differ.
  if (Near(searched.m_dWidth, 0) || Near(searched.m_dHeight, 0)) return TRUE;
  return m_nReserved1 == searched.m_nReserved1 && m_nReserved2 == searched.m_nReserved2;
}

CShapeGeoExtArray::CShapeGeoExtArray(const CShapeGeoExtArray& other) : CObject() { *this = other; }

CShapeGeoExtArray& CShapeGeoExtArray::operator=(const CShapeGeoExtArray& other) {
  if (this != &other) m_array.Copy(other.m_array);
  return *this;
}

INT_PTR CShapeGeoExtArray::Add(const CShapeGeoExt& extent) { return m_array.Add(extent); }

INT_PTR CShapeGeoExtArray::Find(const CShapeGeoExt& extent) const {
  for (INT_PTR i = 0; i < m_array.GetSize(); ++i)
    if (m_array[i].IsSameAs(extent)) return i;
  return -1;
}

void CShapeGeoExtArray::RemoveAll() { m_array.RemoveAll(); }

INT_PTR CShapeGeoExtArray::GetCount() const { return m_array.GetSize(); }

const CShapeGeoExt& CShapeGeoExtArray::GetAt(INT_PTR nIndex) const {
  if (nIndex < 0 || nIndex >= m_array.GetSize()) AfxThrowInvalidArgException();
  return m_array[nIndex];
}
