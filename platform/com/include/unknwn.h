// IUnknown and IClassFactory: the root interface and the class-object interface.
#pragma once
#include <wtypes.h>

extern "C" const IID IID_IUnknown;
extern "C" const IID IID_IClassFactory;

// These three take the first slots of every COM interface's function table. There is no virtual
// destructor: an object's life ends through Release, not through delete.
struct IUnknown {
  STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) PURE;
  STDMETHOD_(ULONG, AddRef)() PURE;
  STDMETHOD_(ULONG, Release)() PURE;
};
typedef IUnknown* LPUNKNOWN;

struct IClassFactory : public IUnknown {
  STDMETHOD(CreateInstance)(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) PURE;
  STDMETHOD(LockServer)(BOOL fLock) PURE;
};
typedef IClassFactory* LPCLASSFACTORY;
