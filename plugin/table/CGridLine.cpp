#include "CGridLine.h"

CGridLine::CGridLine() : Linetype(_T("CONTINUOUS")), Color(0), Width(0) {}
