// The Internet client classes: each wraps one WinINet handle and closes it with
// itself; every failing call is thrown as a CInternetException.
#include <afxinet.h>
#include <afxwin.h>

// The run-time information follows the inheritance, so a CHttpFile also answers as a CInternetFile
// and a CStdioFile.
IMPLEMENT_DYNAMIC(CInternetException, CException)
IMPLEMENT_DYNAMIC(CInternetSession, CObject)
IMPLEMENT_DYNAMIC(CInternetConnection, CObject)
IMPLEMENT_DYNAMIC(CHttpConnection, CInternetConnection)
IMPLEMENT_DYNAMIC(CInternetFile, CStdioFile)
IMPLEMENT_DYNAMIC(CHttpFile, CInternetFile)

BOOL CInternetException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  LPWSTR text = nullptr;
  // WinINet keeps its error texts in its own module, so that is searched before the system's
  // table. Inserts are ignored because no arguments are supplied for placeholders in a message.
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM |
                         FORMAT_MESSAGE_IGNORE_INSERTS,
                     GetModuleHandleW(_T("wininet.dll")), m_dwError, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  if (!length || !text) return CException::GetErrorMessage(lpszError, nMaxError, pnHelpContext);
  const BOOL copied = CopyMessage(CString(text, static_cast<int>(length)), lpszError, nMaxError, pnHelpContext);
  // FormatMessageW allocated this buffer, so it has to be released with LocalFree, and not before
  // CopyMessage has used it.
  LocalFree(text);
  return copied;
}

// With dwError 0 the thread's last error is used, so call this directly after the failing
// function, before another call can overwrite it. The exception is thrown by pointer, and whoever
// catches it has to delete it.
void AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError) {
  auto* e = new CInternetException(dwError ? dwError : GetLastError());
  e->m_dwContext = dwContext;
  throw e;
}

CInternetSession::CInternetSession(LPCTSTR pstrAgent, DWORD_PTR dwContext, DWORD dwAccessType, LPCTSTR pstrProxyName,
                                   LPCTSTR pstrProxyBypass, DWORD dwFlags)
    : m_dwContext(dwContext) {
  m_hSession =
      InternetOpenW(pstrAgent ? pstrAgent : AfxGetAppName(), dwAccessType, pstrProxyName, pstrProxyBypass, dwFlags);
  // A constructor that throws gets no destructor call, but here there is no handle to release.
  if (!m_hSession) AfxThrowInternetException(dwContext);
}

CInternetSession::~CInternetSession() { Close(); }

// Clearing the handle makes a second call harmless, which matters because the destructor calls
// Close again after an explicit one.
void CInternetSession::Close() {
  if (m_hSession) InternetCloseHandle(m_hSession);
  m_hSession = nullptr;
}

// The caller owns the returned connection; the session keeps no record of it. The connection
// inherits the session's context value.
CHttpConnection* CInternetSession::GetHttpConnection(LPCTSTR pstrServer, INTERNET_PORT nPort, LPCTSTR pstrUserName,
                                                     LPCTSTR pstrPassword) {
  return new CHttpConnection(this, pstrServer, nPort, pstrUserName, pstrPassword, m_dwContext);
}

// Opens nothing itself: the derived class fills in m_hConnection, and this class closes it.
CInternetConnection::CInternetConnection(CInternetSession* pSession, LPCTSTR pstrServer, INTERNET_PORT nPort,
                                         DWORD_PTR dwContext)
    : m_pSession(pSession), m_strServerName(pstrServer), m_nPort(nPort), m_dwContext(dwContext) {}

CInternetConnection::~CInternetConnection() { Close(); }

void CInternetConnection::Close() {
  if (m_hConnection) InternetCloseHandle(m_hConnection);
  m_hConnection = nullptr;
}

CHttpConnection::CHttpConnection(CInternetSession* pSession, LPCTSTR pstrServer, INTERNET_PORT nPort,
                                 LPCTSTR pstrUserName, LPCTSTR pstrPassword, DWORD_PTR dwContext)
    : CInternetConnection(pSession, pstrServer, nPort, dwContext) {
  // Without a session the parent handle is null, so the call fails and the error is thrown. The
  // base part is already built by then, and its destructor finds no handle to close.
  m_hConnection = InternetConnectW(pSession ? static_cast<HINTERNET>(*pSession) : nullptr, pstrServer, nPort,
                                   pstrUserName, pstrPassword, INTERNET_SERVICE_HTTP, 0, dwContext);
  if (!m_hConnection) AfxThrowInternetException(dwContext);
}

CHttpFile* CHttpConnection::OpenRequest(LPCTSTR pstrVerb, LPCTSTR pstrObjectName, LPCTSTR pstrReferer,
                                        DWORD_PTR dwContext, LPCTSTR* ppstrAcceptTypes, LPCTSTR pstrVersion,
                                        DWORD dwFlags) {
  HINTERNET hRequest = HttpOpenRequestW(m_hConnection, pstrVerb, pstrObjectName, pstrVersion, pstrReferer,
                                        ppstrAcceptTypes, dwFlags, dwContext);
  if (!hRequest) AfxThrowInternetException(dwContext);
  // The new file object takes over the request handle and closes it. Nothing has been sent yet;
  // that takes a call to SendRequest.
  return new CHttpFile(hRequest, pstrVerb ? pstrVerb : _T("GET"), pstrObjectName, this);
}

CHttpFile* CHttpConnection::OpenRequest(int nVerb, LPCTSTR pstrObjectName, LPCTSTR pstrReferer, DWORD_PTR dwContext,
                                        LPCTSTR* ppstrAcceptTypes, LPCTSTR pstrVersion, DWORD dwFlags) {
  static const WCHAR* const kVerbs[] = {_T("POST"), _T("GET"), _T("HEAD"), _T("PUT"),
                                        _T("LINK"), _T("DELETE"), _T("UNLINK")};
  // The verb number is used directly as an index into the table, so the table's order must match
  // the HTTP_VERB constants and the range is checked first. For example, HTTP_VERB_GET is 1 and
  // selects GET.
  if (nVerb < HTTP_VERB_MIN || nVerb > HTTP_VERB_MAX) AfxThrowInvalidArgException();
  return OpenRequest(kVerbs[nVerb], pstrObjectName, pstrReferer, dwContext, ppstrAcceptTypes, pstrVersion, dwFlags);
}

CInternetFile::CInternetFile(HINTERNET hRequest, CInternetConnection* pConnection, LPCTSTR pstrObject,
                             DWORD_PTR dwContext)
    : m_hRequest(hRequest), m_pConnection(pConnection), m_dwContext(dwContext) {
  m_strFileName = pstrObject;
}

// Within a destructor this runs this class's own Close, even if a derived class overrides it.
CInternetFile::~CInternetFile() { Close(); }

void CInternetFile::Close() {
  ResetText();
  if (m_hRequest) InternetCloseHandle(m_hRequest);
  m_hRequest = nullptr;
}

void CInternetFile::Abort() { Close(); }

UINT CInternetFile::ReadBytes(void* lpBuf, UINT nCount) {
  // No system call has failed at this point, so the error code is given explicitly instead of
  // being read from the last error.
  if (!m_hRequest) AfxThrowInternetException(m_dwContext, ERROR_INVALID_HANDLE);
  DWORD read = 0;
  if (!InternetReadFile(m_hRequest, lpBuf, nCount, &read)) AfxThrowInternetException(m_dwContext);
  // A read may deliver fewer bytes than asked for, so the running total counts what arrived.
  // Success with 0 bytes marks the end of the data.
  m_nBytesRead += read;
  return read;
}

// Bytes fetched but not yet handed to the caller are subtracted: with 4096 fetched and 1000 still
// buffered, the position is 3096.
ULONGLONG CInternetFile::GetPosition() const { return m_nBytesRead - BufferedBytes(); }

// A request body is passed as SendRequest's optional data, not written through the file.
void CInternetFile::Write(const void*, UINT) { AfxThrowNotSupportedException(); }

ULONGLONG CInternetFile::Seek(LONGLONG, UINT) { AfxThrowNotSupportedException(); }

CHttpFile::CHttpFile(HINTERNET hRequest, LPCTSTR, LPCTSTR pstrObject, CHttpConnection* pConnection)
    : CInternetFile(hRequest, pConnection, pstrObject, pConnection ? pConnection->GetContext() : 1) {}

// Failure is thrown, so the return value is TRUE whenever there is one. Success means the exchange
// took place, not that the server agreed: a 404 also gets here, so check QueryInfoStatusCode.
BOOL CHttpFile::SendRequest(LPCTSTR pstrHeaders, DWORD dwHeadersLen, LPVOID lpOptional, DWORD dwOptionalLen) {
  if (!HttpSendRequestW(m_hRequest, pstrHeaders, dwHeadersLen, lpOptional, dwOptionalLen))
    AfxThrowInternetException(m_dwContext);
  return TRUE;
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& dwStatusCode) const {
  // The number flag makes WinINet store a DWORD instead of text, and size tells it how many bytes
  // it may write. Failure is returned as FALSE here, not thrown.
  DWORD size = sizeof dwStatusCode;
  return HttpQueryInfoW(m_hRequest, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &dwStatusCode, &size, nullptr);
}
