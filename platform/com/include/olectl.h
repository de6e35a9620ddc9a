// OLE controls: the results of connection points and self-registration, and the
// registration exports of a server module.
#pragma once
#include <ocidl.h>

#define CONNECT_E_FIRST ((HRESULT)0x80040200L)
#define CONNECT_E_NOCONNECTION (CONNECT_E_FIRST + 0)
#define CONNECT_E_ADVISELIMIT (CONNECT_E_FIRST + 1)
#define CONNECT_E_CANNOTCONNECT (CONNECT_E_FIRST + 2)
#define CONNECT_E_OVERRIDDEN (CONNECT_E_FIRST + 3)

#ifndef SELFREG_E_CLASS
#define SELFREG_E_CLASS ((HRESULT)0x80040201L)
#endif
#define SELFREG_E_TYPELIB ((HRESULT)0x80040200L)

// Written by a server module; regsvr calls them.
STDAPI DllRegisterServer();
STDAPI DllUnregisterServer();
