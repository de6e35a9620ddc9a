// The error line of the drawing-database helpers: they report under the source name
// "UtiFunc" with the line of the failing call.
#pragma once
#include "UtiFunc.h"

#define UTIFUNC_ARX_ERROR(es) CUtiFunc::PrintArxError((es), _T("UtiFunc"), __LINE__)
