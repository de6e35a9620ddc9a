// Connection points: how an object's event source reaches the sinks that listen to it.
#pragma once
#include <oaidl.h>
#include <objidl.h>

// Both interfaces are named ahead of their definitions because each one's methods take pointers to
// the other.
struct IConnectionPoint;
struct IConnectionPointContainer;

extern "C" const IID IID_IConnectionPointContainer;
extern "C" const IID IID_IConnectionPoint;
extern "C" const IID IID_IEnumConnectionPoints;
extern "C" const IID IID_IEnumConnections;

// One live connection as the enumerator reports it: the sink and the cookie that Advise gave for
// it. The pointer comes with a reference of its own, so whoever receives the entry must release
// pUnk.
typedef struct tagCONNECTDATA {
  IUnknown* pUnk;
  DWORD dwCookie;
} CONNECTDATA, *LPCONNECTDATA;

struct IEnumConnections : public IUnknown {
  // The caller supplies rgcd with room for cConnections entries; pcFetched tells how many were
  // filled, which can be fewer at the end of the list, and only those hold sinks to release.
  STDMETHOD(Next)(ULONG cConnections, LPCONNECTDATA rgcd, ULONG* pcFetched) PURE;
  STDMETHOD(Skip)(ULONG cConnections) PURE;
  STDMETHOD(Reset)() PURE;
  STDMETHOD(Clone)(IEnumConnections** ppEnum) PURE;
};

struct IEnumConnectionPoints : public IUnknown {
  STDMETHOD(Next)(ULONG cConnections, IConnectionPoint** ppCP, ULONG* pcFetched) PURE;
  STDMETHOD(Skip)(ULONG cConnections) PURE;
  STDMETHOD(Reset)() PURE;
  STDMETHOD(Clone)(IEnumConnectionPoints** ppEnum) PURE;
};

// One event interface of a source, with the sinks connected to it. A listener gets here through
// the container's FindConnectionPoint, connects with Advise and must keep the cookie, since
// Unadvise knows the connection by nothing else.
struct IConnectionPoint : public IUnknown {
  STDMETHOD(GetConnectionInterface)(IID* pIID) PURE;
  STDMETHOD(GetConnectionPointContainer)(IConnectionPointContainer** ppCPC) PURE;
  // The sink is asked for the event interface (or IDispatch); the cookie revokes it.
  STDMETHOD(Advise)(IUnknown* pUnkSink, DWORD* pdwCookie) PURE;
  STDMETHOD(Unadvise)(DWORD dwCookie) PURE;
  STDMETHOD(EnumConnections)(IEnumConnections** ppEnum) PURE;
};

struct IConnectionPointContainer : public IUnknown {
  STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints** ppEnum) PURE;
  // The riid names the event interface that the source calls, not one that it implements itself.
  // The returned point is a counted reference, which stays usable after the container has been
  // released.
  STDMETHOD(FindConnectionPoint)(REFIID riid, IConnectionPoint** ppCP) PURE;
};
typedef IConnectionPointContainer* LPCONNECTIONPOINTCONTAINER;
typedef IConnectionPoint* LPCONNECTIONPOINT;

// OLE pictures: a bitmap, icon or metafile with its size in HIMETRIC units.
typedef UINT OLE_HANDLE;
// HIMETRIC counts hundredths of a millimetre, 2540 to the inch. At 96 pixels per inch a bitmap 48
// pixels wide is half an inch, so its width is 1270.
typedef LONG OLE_XPOS_HIMETRIC;
typedef LONG OLE_YPOS_HIMETRIC;
typedef LONG OLE_XSIZE_HIMETRIC;
typedef LONG OLE_YSIZE_HIMETRIC;

extern "C" const IID IID_IPicture;
extern "C" const IID IID_IPictureDisp;

// The order of the methods fixes their slots in the function table, so inserting or moving one
// breaks every caller and implementation built against the old order.
struct IPicture : public IUnknown {
  STDMETHOD(get_Handle)(OLE_HANDLE* pHandle) PURE;
  STDMETHOD(get_hPal)(OLE_HANDLE* phPal) PURE;
  // Gives one of the PICTYPE_ values, which tells what kind of handle get_Handle returned; read it
  // before using that number as a bitmap, metafile or icon.
  STDMETHOD(get_Type)(SHORT* pType) PURE;
  STDMETHOD(get_Width)(OLE_XSIZE_HIMETRIC* pWidth) PURE;
  STDMETHOD(get_Height)(OLE_YSIZE_HIMETRIC* pHeight) PURE;
  STDMETHOD(Render)
  (HDC hDC, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc,
   OLE_YSIZE_HIMETRIC cySrc, LPCRECT pRcWBounds) PURE;
  STDMETHOD(set_hPal)(OLE_HANDLE hPal) PURE;
  STDMETHOD(get_CurDC)(HDC* phDC) PURE;
  STDMETHOD(SelectPicture)(HDC hDCIn, HDC* phDCOut, OLE_HANDLE* phBmpOut) PURE;
  STDMETHOD(get_KeepOriginalFormat)(BOOL* pKeep) PURE;
  STDMETHOD(put_KeepOriginalFormat)(BOOL keep) PURE;
  STDMETHOD(PictureChanged)() PURE;
  STDMETHOD(SaveAsFile)(LPSTREAM pStream, BOOL fSaveMemCopy, LONG* pCbSize) PURE;
  STDMETHOD(get_Attributes)(DWORD* pDwAttr) PURE;
};
typedef IPicture* LPPICTURE;

// The dispatch face of a picture (its properties Handle, hPal, Type, Width, Height).
struct IPictureDisp : public IDispatch {};
typedef IPictureDisp* LPPICTUREDISP;
