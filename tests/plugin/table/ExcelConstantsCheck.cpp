// The table model's copies of Excel's enumeration values must be the type library's:
// a value changed on one side only stops the build here.
#include <excel.h>

#include "ExcelConstants.h"

#define GM_CHECK_AGAINST_TYPE_LIBRARY(name, value) \
  static_assert((value) == Excel::name, #name " differs from Excel's type library");
GM_EXCEL_TABLE_CONSTANTS(GM_CHECK_AGAINST_TYPE_LIBRARY)
#undef GM_CHECK_AGAINST_TYPE_LIBRARY
