// The border lines of a whole table, one collection per grid line: first the
// VerticalCount column edges from left to right, then the HorizontalCount row
// edges from top to bottom. The collections belong to this array.
#pragma once
#include "CGridLineCollection.h"

#include <afxtempl.h>

class CGridLineCollections : public CTypedPtrArray<CObArray, CGridLineCollection*> {
  DECLARE_DYNAMIC(CGridLineCollections)
 public:
  CGridLineCollections() = default;
  ~CGridLineCollections() override;
  CGridLineCollections(const CGridLineCollections&) = delete;
  CGridLineCollections& operator=(const CGridLineCollections&) = delete;

  // Frees the collections and makes nVerticalCount + nHorizontalCount empty ones.
  void Reset(int nVerticalCount, int nHorizontalCount);
  // The left edge of column k and the top edge of row j; an index outside the
  // collections throws CInvalidArgException.
  CGridLineCollection& Vertical(int k);
  CGridLineCollection& Horizontal(int j);

  // Rows including the edge row below the table.
  int HorizontalCount = 0;
  // Columns including the edge column right of the table.
  int VerticalCount = 0;

 private:
  void FreeCollections();
};
