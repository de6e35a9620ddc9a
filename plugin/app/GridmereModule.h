// What each build of the module sets for itself (module/acrxEntryPoint.cpp): the
// add-in class it registers with Excel.
#pragma once
#include <windef.h>

// The add-in's registration name and the name of its key below Excel's add-ins.
LPCWSTR GetAddinRegistrationName();
LPCWSTR GetAddinKeyName();
