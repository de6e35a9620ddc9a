// COleException: a failed OLE call, with its status code.
#pragma once
#include <afx/CException.h>

class COleException : public CException {
  DECLARE_DYNAMIC(COleException)
 public:
  explicit COleException(SCODE sc = 0) : m_sc(sc) {}
  // The status code of any exception: its SCODE, or E_OUTOFMEMORY, E_NOTIMPL... for the others.
  static SCODE Process(const CException* pAnyException);
  BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

  SCODE m_sc;
};

[[noreturn]] void AfxThrowOleException(SCODE sc);
// Throws for a failed HRESULT (CMemoryException for E_OUTOFMEMORY).
void AfxCheckError(SCODE sc);
