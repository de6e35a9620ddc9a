// IMalloc: the task allocator's interface; the running object table with its monikers
// and bind contexts.
#pragma once
#include <unknwn.h>

extern "C" const IID IID_IMalloc;

struct IMalloc : public IUnknown {
  STDMETHOD_(void*, Alloc)(SIZE_T cb) PURE;
  STDMETHOD_(void*, Realloc)(void* pv, SIZE_T cb) PURE;
  STDMETHOD_(void, Free)(void* pv) PURE;
  STDMETHOD_(SIZE_T, GetSize)(void* pv) PURE;
  STDMETHOD_(int, DidAlloc)(void* pv) PURE;
  STDMETHOD_(void, HeapMinimize)() PURE;
};
typedef IMalloc* LPMALLOC;

// Streams: sequential bytes with a seek position (CreateStreamOnHGlobal gives one over
// global memory).
extern "C" const IID IID_ISequentialStream;
extern "C" const IID IID_IStream;

typedef union _LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  };
  LONGLONG QuadPart;
} LARGE_INTEGER;
typedef union _ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  };
  ULONGLONG QuadPart;
} ULARGE_INTEGER;
typedef struct tagSTATSTG STATSTG;
#define STREAM_SEEK_SET 0
#define STREAM_SEEK_CUR 1
#define STREAM_SEEK_END 2

struct ISequentialStream : public IUnknown {
  STDMETHOD(Read)(void* pv, ULONG cb, ULONG* pcbRead) PURE;
  STDMETHOD(Write)(const void* pv, ULONG cb, ULONG* pcbWritten) PURE;
};

struct IStream : public ISequentialStream {
  STDMETHOD(Seek)(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) PURE;
  STDMETHOD(SetSize)(ULARGE_INTEGER libNewSize) PURE;
  STDMETHOD(CopyTo)(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten) PURE;
  STDMETHOD(Commit)(DWORD grfCommitFlags) PURE;
  STDMETHOD(Revert)() PURE;
  STDMETHOD(LockRegion)(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) PURE;
  STDMETHOD(UnlockRegion)(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) PURE;
  STDMETHOD(Stat)(STATSTG* pstatstg, DWORD grfStatFlag) PURE;
  STDMETHOD(Clone)(IStream** ppstm) PURE;
};
typedef IStream* LPSTREAM;

struct IRunningObjectTable;

extern "C" const IID IID_IBindCtx;
extern "C" const IID IID_IMoniker;
extern "C" const IID IID_IEnumMoniker;
extern "C" const IID IID_IRunningObjectTable;

// A bind context: here only the way to the running object table.
struct IBindCtx : public IUnknown {
  STDMETHOD(GetRunningObjectTable)(IRunningObjectTable** pprot) PURE;
};
typedef IBindCtx* LPBC;
typedef IBindCtx* LPBINDCTX;

// A name of an object: a file moniker's path, or "!" and the class id of an application
// that registered itself as active.
struct IMoniker : public IUnknown {
  // The text in a new task-allocator string (CoTaskMemFree).
  STDMETHOD(GetDisplayName)(IBindCtx* pbc, IMoniker* pmkToLeft, LPOLESTR* ppszDisplayName) PURE;
  // S_OK when the other moniker names the same object, else S_FALSE.
  STDMETHOD(IsEqual)(IMoniker* pmkOtherMoniker) PURE;
};
typedef IMoniker* LPMONIKER;

struct IEnumMoniker : public IUnknown {
  STDMETHOD(Next)(ULONG celt, IMoniker** rgelt, ULONG* pceltFetched) PURE;
  STDMETHOD(Skip)(ULONG celt) PURE;
  STDMETHOD(Reset)() PURE;
  STDMETHOD(Clone)(IEnumMoniker** ppenum) PURE;
};
typedef IEnumMoniker* LPENUMMONIKER;

#define ROTFLAGS_REGISTRATIONKEEPSALIVE 0x1

// The objects that run, by moniker; active objects (RegisterActiveObject) are in it too.
struct IRunningObjectTable : public IUnknown {
  STDMETHOD(Register)(DWORD grfFlags, IUnknown* punkObject, IMoniker* pmkObjectName, DWORD* pdwRegister) PURE;
  STDMETHOD(Revoke)(DWORD dwRegister) PURE;
  STDMETHOD(IsRunning)(IMoniker* pmkObjectName) PURE;
  STDMETHOD(GetObject)(IMoniker* pmkObjectName, IUnknown** ppunkObject) PURE;
  // The monikers of what runs now, in registration order.
  STDMETHOD(EnumRunning)(IEnumMoniker** ppenumMoniker) PURE;
};
typedef IRunningObjectTable* LPRUNNINGOBJECTTABLE;
