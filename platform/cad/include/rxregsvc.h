// Loading and unloading modules at run time.
#pragma once
#include <adesk.h>

// Loads a module from its file and sends it kInitAppMsg, then kLoadDwgMsg for the
// current drawing. A module that cannot be loaded (no file, a missing export, built
// for another host release, refused by its entry point) leaves one line on the
// command line and nothing behind; false. printit reports a successful load too.
bool acrxLoadModule(const ACHAR* moduleName, bool printit, bool asCmd = false);
// Sends kUnloadAppMsg, removes whatever commands of the module are still
// registered and unloads it; false when no such module is loaded.
bool acrxUnloadModule(const ACHAR* moduleName, bool asCmd = false);
