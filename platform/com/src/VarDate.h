// Dates of OLE Automation: days since 1899-12-30, valid from 1/1/100 to 12/31/9999.
#pragma once
#include <oleauto.h>

namespace gmcom {

bool DateInRange(double date);

}  // namespace gmcom
