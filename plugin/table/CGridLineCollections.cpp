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
