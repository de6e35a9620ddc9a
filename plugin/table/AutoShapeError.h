// The drawing objects report failing host calls under their source name.
#pragma once
#include <UtiFunc.h>

#define AUTOSHAPE_ARX_ERROR(es) CUtiFunc::PrintArxError((es), _T("AutoShape"), __LINE__)
