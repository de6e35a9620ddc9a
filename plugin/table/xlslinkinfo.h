// One workbook link: where the workbook is, which sheet and area, the objects that
// carry the link and the workbook date the link was made with.
#pragma once
#include <afxdisp.h>
#include <dbidar.h>

struct xlslinkinfo {
  xlslinkinfo() { LinkDate.SetStatus(COleDateTime::valid); }

  // As stored: absolute, relative or a bare file name; ending with "?" for an
  // embedded workbook, holding "*" for a ProjectWise path.
  CString WorkbookPath;
  CString Worksheet;
  // The area's address or range name; empty when the whole sheet was read.
  CString Range;
  // The objects that carry the link; for tables the block table records.
  AcDbObjectIdArray ObjectIds;
  // Zero and valid until read from a link.
  COleDateTime LinkDate;
};
