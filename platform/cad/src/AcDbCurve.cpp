#include <dbcurve.h>

#include "RxDefine.h"

GM_RX_DEFINE_ABSTRACT(AcDbCurve, AcDbEntity)
