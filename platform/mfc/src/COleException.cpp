/*
 * Converts between status codes and exceptions. AfxCheckError and AfxThrowOleException turn a
 * status into a throw, Process turns a caught exception back into a status, and GetErrorMessage
 * looks up the system's text for the held one.
 */
#include <afxdisp.h>

IMPLEMENT_DYNAMIC(COleException, CException)

SCODE COleException::Process(const CException* pAnyException) {
  if (!pAnyException) return E_UNEXPECTED;
  if (pAnyException->IsKindOf(RUNTIME_CLASS(COleException))) return static_cast<const COleException*>(pAnyException)->m_sc;
  if (pAnyException->IsKindOf(RUNTIME_CLASS(CMemoryException))) return E_OUTOFMEMORY;
  if (pAnyException->IsKindOf(RUNTIME_CLASS(CNotSupportedException))) return E_NOTIMPL;
  if (pAnyException->IsKindOf(RUNTIME_CLASS(CInvalidArgException))) return E_INVALIDARG;
  return E_UNEXPECTED;
}

// The system's text of the status, as the class library gives it; none for a status
// the system has no text for (Excel's own codes among them).
BOOL COleException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  // FormatMessageW allocates this buffer, so it must go back through LocalFree, once CopyMessage
  // has taken the text.
  LPWSTR text = nullptr;
  DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, static_cast<DWORD>(m_sc), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  if (!length || !text) return CException::GetErrorMessage(lpszError, nMaxError, pnHelpContext);
  BOOL copied = CopyMessage(CString(text, static_cast<int>(length)), lpszError, nMaxError, pnHelpContext);
  LocalFree(text);
  return copied;
}

void AfxThrowOleException(SCODE sc) { throw new COleException(sc); }

void AfxCheckError(SCODE sc) {
  if (SUCCEEDED(sc)) return;
  // Thrown as a memory exception, which Process maps back to E_OUTOFMEMORY. Other failures go into
  // a COleException.
  if (sc == E_OUTOFMEMORY) AfxThrowMemoryException();
  AfxThrowOleException(sc);
}
