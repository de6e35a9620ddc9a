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

// ---- OLE pictures ----
#define PICTYPE_UNINITIALIZED (-1)
#define PICTYPE_NONE 0
#define PICTYPE_BITMAP 1
#define PICTYPE_METAFILE 2
#define PICTYPE_ICON 3
#define PICTYPE_ENHMETAFILE 4

#define DISPID_PICT_HANDLE 0
#define DISPID_PICT_HPAL 2
#define DISPID_PICT_TYPE 3
#define DISPID_PICT_WIDTH 4
#define DISPID_PICT_HEIGHT 5

// A picture read from lSize bytes of the stream (0: to its end). Windows bitmap files
// (.bmp) are read; any other data gives CTL_E_INVALIDPICTURE. The picture answers
// IPicture and IPictureDisp; its size is in HIMETRIC at 96 pixels per inch.
STDAPI OleLoadPicture(LPSTREAM lpstream, LONG lSize, BOOL fRunmode, REFIID riid, LPVOID* lplpvObj);
