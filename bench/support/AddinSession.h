// The stand-in Excel in the benchmark's process with the add-in connected to it and one
// workbook open, as in an import.
#pragma once
#include <string>

#include "CXGMAddin.h"

namespace benchsupport {

struct AddinSession {
  Excel::_ApplicationPtr excel;
  CComObject<CXGMAddin>* addin = nullptr;
  Excel::_WorkbookPtr book;
  Excel::_WorksheetPtr sheet;  // the workbook's first sheet

  // False when Excel, the add-in or the workbook cannot be set up.
  bool Start(const std::string& path);
  ~AddinSession();
};

}  // namespace benchsupport
