// CException: the base of the library's exceptions. They are thrown by
// pointer (throw new ...) and released by the catcher with Delete().
#pragma once
#include <afx/CObject.h>
#include <afx/CString.h>
#include <winuser.h>

class CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  CException() = default;
  explicit CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}
  // Frees an exception created with new; one on the stack is left alone.
  void Delete();
  // Copies the message into the buffer, cut to fit and terminated; FALSE
  // when there is no message.
  virtual BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;
  // Shows the message (or string resource nMessageID when there is none) in
  // a message box; returns the button that closed it.
  virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0);

 protected:
  // Helper for GetErrorMessage overrides.
  static BOOL CopyMessage(const CString& message, LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext);

  BOOL m_bAutoDelete = TRUE;
};

#define TRY try
#define CATCH(class_name, e) catch (class_name * e)
#define AND_CATCH(class_name, e) catch (class_name * e)
#define END_CATCH
#define CATCH_ALL(e) catch (CException * e)
#define AND_CATCH_ALL(e) catch (CException * e)
#define END_CATCH_ALL
#define THROW(e) throw e
#define THROW_LAST() throw
