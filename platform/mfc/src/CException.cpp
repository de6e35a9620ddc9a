/*
 * Provides the base exception's deletion, message lookup and message box, plus a bounded copy
 * helper.
 */
#include <afx.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CException, CObject)

void CException::Delete() {
  if (m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  // The base has no text of its own: it clears the outputs and reports failure, which sends
  // ReportError to its fallbacks.
  if (pnHelpContext) *pnHelpContext = 0;
  if (lpszError && nMaxError) *lpszError = 0;
  return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID) {
  WCHAR text[512];
  CString message;
  if (GetErrorMessage(text, 512)) message = text;
  else if (!nMessageID || !message.LoadString(nMessageID)) message = _T("No error message is available.");
  return MessageBoxW(nullptr, message, nullptr, nType);
}

BOOL CException::CopyMessage(const CString& message, LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
  if (pnHelpContext) *pnHelpContext = 0;
  if (!lpszError || !nMaxError) return FALSE;
  // Leaves room for the terminator: "Hello" with nMaxError 4 becomes "Hel".
  size_t n = std::min<size_t>(static_cast<size_t>(message.GetLength()), nMaxError - 1);
  std::copy_n(message.GetString(), n, lpszError);
  lpszError[n] = 0;
  return TRUE;
}
