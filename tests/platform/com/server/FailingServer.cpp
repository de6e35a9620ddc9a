// A module for the registration tool's failures: its DllRegisterServer fails, and it
// has no DllUnregisterServer and no DllGetClassObject.
#include <objbase.h>
#include <olectl.h>

STDAPI DllRegisterServer() { return SELFREG_E_CLASS; }
