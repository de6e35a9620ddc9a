// The border lines of one grid line of a table (one column edge or one row edge),
// in the order they were added.
#pragma once
#include "CGridLine.h"

#include <afxtempl.h>

class CGridLineCollection : public CArray<CGridLine, const CGridLine&> {
  DECLARE_DYNAMIC(CGridLineCollection)
 public:
  CGridLineCollection() = default;

  // Appends the line, or lengthens the last line when the new one continues it in the
  // same style, so that a run of equal borders becomes one line. A line without
  // length is dropped.
  void AddLine(const CGridLine& line);
};
