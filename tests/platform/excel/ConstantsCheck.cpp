// The workbook model's enumeration values must be the ones its type library declares:
// a value changed on one side only stops the build here.
#include <excel.h>

#include "gm/xl/Constants.h"

#define GM_CHECK_AGAINST_TYPE_LIBRARY(name, value) \
  static_assert((value) == Excel::name, #name " differs from Excel's type library");
GM_XL_CONSTANTS(GM_CHECK_AGAINST_TYPE_LIBRARY)
#undef GM_CHECK_AGAINST_TYPE_LIBRARY
