/*
 * Copies, moves and hands out a fixed array of borders. The copy and move constructors start from
 * default borders and run the matching assignment operator, so the element loop is written once
 * for each kind.
 */
#include "CGridBorders.h"

#include <utility>

IMPLEMENT_SERIAL(CGridBorders, CObject, 1)

CGridBorders::CGridBorders(const CGridBorders& src) : CObject() { *this = src; }

CGridBorders::CGridBorders(CGridBorders&& src) noexcept : CObject() { *this = std::move(src); }

CGridBorders& CGridBorders::operator=(const CGridBorders& src) {
  if (this != &src)
    for (int i = 0; i < kCount; ++i) m_borders[i] = src.m_borders[i];
  return *this;
}

CGridBorders& CGridBorders::operator=(CGridBorders&& src) noexcept {
  if (this != &src)
    for (int i = 0; i < kCount; ++i) m_borders[i] = std::move(src.m_borders[i]);
  return *this;
}

CGridBorder& CGridBorders::GetAt(int nIndex) {
  // Checked before the access, so no reference outside the array is formed; kCount itself is
  // rejected too.
  if (nIndex < 0 || nIndex >= kCount) AfxThrowInvalidArgException();
  return m_borders[nIndex];
}

const CGridBorder& CGridBorders::GetAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= kCount) AfxThrowInvalidArgException();
  return m_borders[nIndex];
}
