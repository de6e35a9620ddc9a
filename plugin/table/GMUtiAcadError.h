// The renderer reports failing host calls under its source name.
#pragma once
#include <UtiFunc.h>

#define GMUTIACAD_ARX_ERROR(es) CUtiFunc::PrintArxError((es), _T("GMUtiAcad"), __LINE__)
