// The class library's Internet client classes over WinINet (wininet.h): a session,
// an HTTP connection to a server, and a request whose response is read as a file.
// Failures of the Internet calls are thrown as CInternetException.
#pragma once
#include <afx.h>
#include <wininet.h>

#define PRE_CONFIG_INTERNET_ACCESS INTERNET_OPEN_TYPE_PRECONFIG
#define LOCAL_INTERNET_ACCESS INTERNET_OPEN_TYPE_DIRECT
#define CERN_PROXY_INTERNET_ACCESS INTERNET_OPEN_TYPE_PROXY

class CInternetException : public CException {
  DECLARE_DYNAMIC(CInternetException)
 public:
  explicit CInternetException(DWORD dwError) : m_dwError(dwError) {}
  // The Internet client's text for the error.
  BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

  DWORD_PTR m_dwContext = 0;
  DWORD m_dwError;
};

// Throws a CInternetException with the error, or the thread's last error when 0.
[[noreturn]] void AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError = 0);

class CHttpConnection;
class CHttpFile;

class CInternetSession : public CObject {
  DECLARE_DYNAMIC(CInternetSession)
 public:
  // A null agent is the application's name.
  explicit CInternetSession(LPCTSTR pstrAgent = nullptr, DWORD_PTR dwContext = 1,
                            DWORD dwAccessType = PRE_CONFIG_INTERNET_ACCESS, LPCTSTR pstrProxyName = nullptr,
                            LPCTSTR pstrProxyBypass = nullptr, DWORD dwFlags = 0);
  ~CInternetSession() override;
  CInternetSession(const CInternetSession&) = delete;
  CInternetSession& operator=(const CInternetSession&) = delete;

  virtual void Close();
  // A new connection the caller deletes.
  CHttpConnection* GetHttpConnection(LPCTSTR pstrServer, INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER,
                                     LPCTSTR pstrUserName = nullptr, LPCTSTR pstrPassword = nullptr);
  operator HINTERNET() const { return m_hSession; }
  DWORD_PTR GetContext() const { return m_dwContext; }

 private:
  HINTERNET m_hSession = nullptr;
  DWORD_PTR m_dwContext;
};

class CInternetConnection : public CObject {
  DECLARE_DYNAMIC(CInternetConnection)
 public:
  CInternetConnection(CInternetSession* pSession, LPCTSTR pstrServer, INTERNET_PORT nPort, DWORD_PTR dwContext);
  ~CInternetConnection() override;
  CInternetConnection(const CInternetConnection&) = delete;
  CInternetConnection& operator=(const CInternetConnection&) = delete;

  virtual void Close();
  operator HINTERNET() const { return m_hConnection; }
  CInternetSession* GetSession() const { return m_pSession; }
  CString GetServerName() const { return m_strServerName; }
  DWORD_PTR GetContext() const { return m_dwContext; }

 protected:
  HINTERNET m_hConnection = nullptr;
  CInternetSession* m_pSession;
  CString m_strServerName;
  INTERNET_PORT m_nPort;
  DWORD_PTR m_dwContext;
};

class CHttpConnection : public CInternetConnection {
  DECLARE_DYNAMIC(CHttpConnection)
 public:
  enum { HTTP_VERB_MIN = 0, HTTP_VERB_POST = 0, HTTP_VERB_GET = 1, HTTP_VERB_HEAD = 2, HTTP_VERB_PUT = 3,
         HTTP_VERB_LINK = 4, HTTP_VERB_DELETE = 5, HTTP_VERB_UNLINK = 6, HTTP_VERB_MAX = 6 };

  CHttpConnection(CInternetSession* pSession, LPCTSTR pstrServer, INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER,
                  LPCTSTR pstrUserName = nullptr, LPCTSTR pstrPassword = nullptr, DWORD_PTR dwContext = 1);

  // A new request the caller deletes; it is sent by CHttpFile::SendRequest.
  CHttpFile* OpenRequest(LPCTSTR pstrVerb, LPCTSTR pstrObjectName, LPCTSTR pstrReferer = nullptr,
                         DWORD_PTR dwContext = 1, LPCTSTR* ppstrAcceptTypes = nullptr, LPCTSTR pstrVersion = nullptr,
                         DWORD dwFlags = INTERNET_FLAG_EXISTING_CONNECT);
  CHttpFile* OpenRequest(int nVerb, LPCTSTR pstrObjectName, LPCTSTR pstrReferer = nullptr, DWORD_PTR dwContext = 1,
                         LPCTSTR* ppstrAcceptTypes = nullptr, LPCTSTR pstrVersion = nullptr,
                         DWORD dwFlags = INTERNET_FLAG_EXISTING_CONNECT);
};

// A response read as a file: Read gives its bytes, ReadString its lines (text in
// UTF-8, as CStdioFile reads it). Writing and seeking are not supported.
class CInternetFile : public CStdioFile {
  DECLARE_DYNAMIC(CInternetFile)
 public:
  ~CInternetFile() override;
  void Close() override;
  void Abort() override;
  ULONGLONG GetPosition() const override;
  void Write(const void* lpBuf, UINT nCount) override;
  ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
  operator HINTERNET() const { return m_hRequest; }
  DWORD_PTR GetContext() const { return m_dwContext; }

 protected:
  CInternetFile(HINTERNET hRequest, CInternetConnection* pConnection, LPCTSTR pstrObject, DWORD_PTR dwContext);
  UINT ReadBytes(void* lpBuf, UINT nCount) override;

  HINTERNET m_hRequest;
  CInternetConnection* m_pConnection;
  DWORD_PTR m_dwContext;
  ULONGLONG m_nBytesRead = 0;
};

class CHttpFile : public CInternetFile {
  DECLARE_DYNAMIC(CHttpFile)
 public:
  CHttpFile(HINTERNET hRequest, LPCTSTR pstrVerb, LPCTSTR pstrObject, CHttpConnection* pConnection);
  // Sends the request and waits for the response's headers; throws on failure.
  BOOL SendRequest(LPCTSTR pstrHeaders = nullptr, DWORD dwHeadersLen = 0, LPVOID lpOptional = nullptr,
                   DWORD dwOptionalLen = 0);
  // The response's status code; FALSE when there is none.
  BOOL QueryInfoStatusCode(DWORD& dwStatusCode) const;
};
