// The extents of the drawing objects already sent for an area, so that objects stacked
// exactly on one another are sent once.
#pragma once
#include <afx.h>
#include <afxtempl.h>

class CShapeGeoExt : public CObject {
 public:
  CShapeGeoExt() = default;
  CShapeGeoExt(double dLeft, double dTop, double dWidth, double dHeight, int nReserved1 = 0, int nReserved2 = 0);
  CShapeGeoExt(const CShapeGeoExt& other);
  CShapeGeoExt& operator=(const CShapeGeoExt& other);
  ~CShapeGeoExt() override = default;

  // Equal within 1e-6 in all four reals; an entry without width or height compares
  // only those, any other also its two integers.
  BOOL IsSameAs(const CShapeGeoExt& searched) const;

  double m_dLeft = 0;
  double m_dTop = 0;
  double m_dWidth = 0;
  double m_dHeight = 0;
  int m_nReserved1 = 0;
  int m_nReserved2 = 0;
};

class CShapeGeoExtArray : public CObject {
 public:
  CShapeGeoExtArray() = default;
  CShapeGeoExtArray(const CShapeGeoExtArray& other);
  CShapeGeoExtArray& operator=(const CShapeGeoExtArray& other);
  ~CShapeGeoExtArray() override = default;

  INT_PTR Add(const CShapeGeoExt& extent);
  // The index of an equal entry, or -1.
  INT_PTR Find(const CShapeGeoExt& extent) const;
  void RemoveAll();
  INT_PTR GetCount() const;
  // Throws CInvalidArgException beyond the end.
  const CShapeGeoExt& GetAt(INT_PTR nIndex) const;

 private:
  CArray<CShapeGeoExt, const CShapeGeoExt&> m_array;
};
