#include "CGridLineCollections.h"

IMPLEMENT_DYNAMIC(CGridLineCollections, CObject)

CGridLineCollections::~CGridLineCollections() { FreeCollections(); }

void CGridLineCollections::Reset(int nVerticalCount, int nHorizontalCount) {
  if (nVerticalCount < 0 || nHorizontalCount < 0) AfxThrowInvalidArgException();
  FreeCollections();
  VerticalCount = nVerticalCount;
  HorizontalCount = nHorizontalCount;
  for (int i = 0; i < nVerticalCount + nHorizontalCount; ++i) {
    auto* pCollection = new CGridLineCollection;
    // A column edge takes at most one line per row and a row edge one per column: the
    // first line makes room for all of them at once.
    pCollection->SetSize(0, i < nVerticalCount ? nHorizontalCount : nVerticalCount);
    try {
      Add(pCollection);
    } catch (...) {
      delete pCollection;
      throw;
    }
  }
}

CGridLineCollection& CGridLineCollections::Vertical(int k) {
  if (k < 0 || k >= VerticalCount) AfxThrowInvalidArgException();
  return *GetAt(k);
}

CGridLineCollection& CGridLineCollections::Horizontal(int j) {
  if (j < 0 || j >= HorizontalCount) AfxThrowInvalidArgException();
  return *GetAt(VerticalCount + j);
}

void CGridLineCollections::FreeCollections() {
  for (INT_PTR i = 0; i < GetSize(); ++i) delete GetAt(i);
  RemoveAll();
  VerticalCount = 0;
  HorizontalCount = 0;
}
