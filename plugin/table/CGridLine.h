// One border line of a table: its main stroke and, for a double border, a second
// stroke beside it. Double lines are drawn continuous and without width, so they
// keep the default linetype and width.
#pragma once
#include <afx.h>
#include <gepnt3d.h>

class CGridLine {
 public:
  CGridLine();

  // A single line keeps both ends of the second stroke at the origin.
  bool IsDouble() const { return SecondStart != SecondEnd; }

  AcGePoint3d Start;
  AcGePoint3d End;
  CString Linetype;
  // RGB 0x00BBGGRR.
  int Color;
  // Constant width; 0 draws a line without width.
  double Width;
  AcGePoint3d SecondStart;
  AcGePoint3d SecondEnd;
};
