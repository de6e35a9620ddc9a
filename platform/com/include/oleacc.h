// Accessibility's bridge from a window to its object: a window answers WM_GETOBJECT
// with LresultFromObject, and AccessibleObjectFromWindow turns the answer back into an
// interface. Only a window's native object model (OBJID_NATIVEOM) is served here.
#pragma once
#include <objbase.h>
#include <windows.h>

#define OBJID_NATIVEOM ((LONG)0xFFFFFFF0)

STDAPI AccessibleObjectFromWindow(HWND hwnd, DWORD dwId, REFIID riid, void** ppvObject);
// A result for WM_GETOBJECT that hands the object to the asker; 0 when it cannot.
STDAPI_(LRESULT) LresultFromObject(REFIID riid, WPARAM wParam, LPUNKNOWN punk);
// The object a WM_GETOBJECT result hands over; each result is taken once.
STDAPI ObjectFromLresult(LRESULT lResult, REFIID riid, WPARAM wParam, void** ppvObject);
