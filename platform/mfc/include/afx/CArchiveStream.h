// CArchiveStream: an archive seen as an IStream, so that OLE functions read from or
// write to it. It lives on the stack of its user: references are not counted.
#pragma once
#include <afx/CArchive.h>
#include <objidl.h>

class CArchiveStream : public IStream {
 public:
  explicit CArchiveStream(CArchive* pArchive) : m_pArchive(pArchive) {}
  virtual ~CArchiveStream() = default;
  CArchiveStream(const CArchiveStream&) = delete;
  CArchiveStream& operator=(const CArchiveStream&) = delete;

  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  // Reads what the archive still holds; fewer bytes at its end.
  STDMETHOD(Read)(void* pv, ULONG cb, ULONG* pcbRead) override;
  // Only an archive that stores can be written (STG_E_ACCESSDENIED otherwise).
  STDMETHOD(Write)(const void* pv, ULONG cb, ULONG* pcbWritten) override;
  // Moves the archive's file, after the archive gave back what it read ahead or wrote
  // what it buffered.
  STDMETHOD(Seek)(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
  STDMETHOD(SetSize)(ULARGE_INTEGER) override;
  STDMETHOD(CopyTo)(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override;
  STDMETHOD(Commit)(DWORD) override;
  STDMETHOD(Revert)() override;
  STDMETHOD(LockRegion)(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override;
  STDMETHOD(UnlockRegion)(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override;
  STDMETHOD(Stat)(STATSTG*, DWORD) override;
  STDMETHOD(Clone)(IStream**) override;

 private:
  CArchive* m_pArchive;
};
