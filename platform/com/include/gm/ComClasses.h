// Classes the platform serves itself, without a module in the registry: the stand-in
// Excel registers "Excel.Application" here. CLSIDFromProgID, ProgIDFromCLSID and
// CoGetClassObject find them before they look in HKEY_CLASSES_ROOT.
#pragma once
#include <objbase.h>

namespace gm {

// The factory is kept (one reference) until the class is revoked. clsContext says
// where the class runs (CLSCTX_LOCAL_SERVER for an application). E_INVALIDARG when
// the CLSID or ProgID is taken by another built-in class.
HRESULT RegisterBuiltinClass(REFCLSID clsid, LPCWSTR progId, DWORD clsContext, IClassFactory* factory);
// S_FALSE when the class was not registered.
HRESULT RevokeBuiltinClass(REFCLSID clsid);

}  // namespace gm
