// One border line of a table: its main stroke and, for a double border, a second
// stroke beside it. Double lines are drawn continuous and without width, so they
// keep the default linetype and width.
#pragma once
#include <afx.h>
#include <gepnt3d.h>

// A linetype name kept once for the whole process: a table has tens of thousands of
// border lines and a handful of linetypes, so a line holds a pointer to its name.
class CLinetypeName {
 public:
  CLinetypeName();  // "CONTINUOUS"
  CLinetypeName(LPCTSTR pszName);
  CLinetypeName(const CString& strName);

  operator const CString&() const { return *m_pName; }
  const CString& GetName() const { return *m_pName; }
  // The host compares linetype names without regard to case.
  bool IsSameAs(const CLinetypeName& other) const {
    return m_pName == other.m_pName || m_pName->CompareNoCase(*other.m_pName) == 0;
  }

 private:
  const CString* m_pName;
};

class CGridLine {
 public:
  CGridLine();

  // A single line keeps both ends of the second stroke at the origin.
  bool IsDouble() const { return SecondStart != SecondEnd; }

  AcGePoint3d Start;
  AcGePoint3d End;
  CLinetypeName Linetype;
  // RGB 0x00BBGGRR.
  int Color;
  // Constant width; 0 draws a line without width.
  double Width;
  AcGePoint3d SecondStart;
  AcGePoint3d SecondEnd;
};
