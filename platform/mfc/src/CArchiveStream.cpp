/*
 * Presents a CArchive as a COM IStream, so code that reads or writes streams can work inside an
 * archive. Read and Write go through the archive's buffer and are refused when its direction does
 * not match; Seek moves the underlying file. Archive exceptions are deleted and returned as
 * storage error codes, since callers of a COM interface expect an HRESULT.
 */
#include <afx.h>
#include <afx/CArchiveStream.h>

#include <cstdio>

namespace {
HRESULT NotImplemented(const char* name) {
  std::fprintf(stderr, "gridmere mfc: CArchiveStream::%s is not implemented\n", name);
  return E_NOTIMPL;
}
}  // namespace

STDMETHODIMP CArchiveStream::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_ISequentialStream) || IsEqualGUID(riid, IID_IStream)) {
    *ppv = static_cast<IStream*>(this);
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP CArchiveStream::Read(void* pv, ULONG cb, ULONG* pcbRead) {
  if (pcbRead) *pcbRead = 0;
  if (!pv && cb) return STG_E_INVALIDPOINTER;
  if (!m_pArchive->IsLoading()) return STG_E_ACCESSDENIED;
  try {
    UINT n = m_pArchive->Read(pv, cb);
    // A short read at the end of the file also returns S_OK, so callers must compare this count
    // with cb.
    if (pcbRead) *pcbRead = n;
    return S_OK;
  } catch (CException* e) {
    e->Delete();
    return STG_E_READFAULT;
  }
}

STDMETHODIMP CArchiveStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten) {
  if (pcbWritten) *pcbWritten = 0;
  if (!pv && cb) return STG_E_INVALIDPOINTER;
  if (m_pArchive->IsLoading()) return STG_E_ACCESSDENIED;
  try {
    m_pArchive->Write(pv, cb);
    // The bytes may still be in the archive's buffer; a write error can surface at a later flush.
    if (pcbWritten) *pcbWritten = cb;
    return S_OK;
  } catch (CException* e) {
    e->Delete();
    return STG_E_WRITEFAULT;
  }
}

STDMETHODIMP CArchiveStream::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) {
  if (dwOrigin > STREAM_SEEK_END) return STG_E_INVALIDFUNCTION;
  try {
    // Read-ahead is given back first, so a relative move starts where the reader stands: with 4096
    // bytes buffered and 100 used, the file returns to 100 and a move of 10 gives 110. When
    // storing, pending bytes are written at the old position.
    m_pArchive->Flush();
    ULONGLONG position = m_pArchive->GetFile()->Seek(dlibMove.QuadPart, dwOrigin);
    if (plibNewPosition) plibNewPosition->QuadPart = position;
    return S_OK;
  } catch (CException* e) {
    e->Delete();
    return STG_E_SEEKERROR;
  }
}

STDMETHODIMP CArchiveStream::SetSize(ULARGE_INTEGER) { return NotImplemented("SetSize"); }
STDMETHODIMP CArchiveStream::CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) { return NotImplemented("CopyTo"); }
STDMETHODIMP CArchiveStream::Commit(DWORD) { return NotImplemented("Commit"); }
STDMETHODIMP CArchiveStream::Revert() { return NotImplemented("Revert"); }
STDMETHODIMP CArchiveStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return NotImplemented("LockRegion"); }
STDMETHODIMP CArchiveStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return NotImplemented("UnlockRegion"); }
STDMETHODIMP CArchiveStream::Stat(STATSTG*, DWORD) { return NotImplemented("Stat"); }
STDMETHODIMP CArchiveStream::Clone(IStream**) { return NotImplemented("Clone"); }
