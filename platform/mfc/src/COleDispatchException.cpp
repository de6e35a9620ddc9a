/*
 * Carries a code, a help context and a description to the catcher. The two helpers throw it from
 * the heap, with a given text or a string resource, and GetErrorMessage hands text and help
 * context back.
 */
#include <afxdisp.h>

IMPLEMENT_DYNAMIC(COleDispatchException, CException)

COleDispatchException::COleDispatchException(LPCWSTR lpszDescription, UINT nHelpID, WORD wCode)
    : m_wCode(wCode), m_dwHelpContext(nHelpID), m_strDescription(lpszDescription ? lpszDescription : _T("")) {}

BOOL COleDispatchException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (m_strDescription.IsEmpty()) return CException::GetErrorMessage(lpszError, nMaxError, pnHelpContext);
  BOOL copied = CopyMessage(m_strDescription, lpszError, nMaxError, pnHelpContext);
  if (pnHelpContext) *pnHelpContext = m_dwHelpContext;
  return copied;
}

void AfxThrowOleDispatchException(WORD wCode, LPCWSTR lpszDescription, UINT nHelpID) {
  throw new COleDispatchException(lpszDescription, nHelpID, wCode);
}

void AfxThrowOleDispatchException(WORD wCode, UINT nDescriptionID, UINT nHelpID) {
  CString description;
  description.LoadString(nDescriptionID);
  // -1 reuses the description's ID as help context: 105 with -1 gives 105.
  if (nHelpID == static_cast<UINT>(-1)) nHelpID = nDescriptionID;
  throw new COleDispatchException(description, nHelpID, wCode);
}
