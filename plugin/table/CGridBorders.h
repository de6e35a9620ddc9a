// The six borders of a cell, always in the same order.
#pragma once
#include "CGridBorder.h"

class CGridBorders : public CObject {
  DECLARE_SERIAL(CGridBorders)
 public:
  enum { kDiagonalDown = 0, kDiagonalUp, kTop, kBottom, kLeft, kRight, kCount };

  CGridBorders() = default;
  CGridBorders(const CGridBorders& src);
  CGridBorders(CGridBorders&& src) noexcept;
  CGridBorders& operator=(const CGridBorders& src);
  CGridBorders& operator=(CGridBorders&& src) noexcept;

  // An index outside 0..5 throws CInvalidArgException.
  CGridBorder& GetAt(int nIndex);
  const CGridBorder& GetAt(int nIndex) const;
  CGridBorder& operator[](int nIndex) { return GetAt(nIndex); }
  const CGridBorder& operator[](int nIndex) const { return GetAt(nIndex); }

 private:
  CGridBorder m_borders[kCount];
};
