// The error line and box of the drawing utility library: it reports under the source
// name "ArxUtils" with the line of the failing call.
#pragma once
#include <tchar.h>

#include "ArxUtils.h"

#define ARXUTILS_PRINT_ERROR(es) printArxError((es), _T("ArxUtils"), __LINE__)
#define ARXUTILS_SHOW_ERROR(es) showArxError((es), _T("ArxUtils"), __LINE__)
