// The exceptions that carry no data: out of memory, not supported, invalid
// argument (an index out of range, a null where text is needed), a resource
// (a GDI object) that could not be made.
#pragma once
#include <afx/CException.h>

class CSimpleException : public CException {
  DECLARE_DYNAMIC(CSimpleException)
 public:
  CSimpleException() = default;
  explicit CSimpleException(BOOL bAutoDelete) : CException(bAutoDelete) {}
  BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

 protected:
  virtual LPCWSTR Message() const = 0;
};

class CMemoryException : public CSimpleException {
  DECLARE_DYNAMIC(CMemoryException)
 protected:
  LPCWSTR Message() const override { return _T("Out of memory."); }
};

class CNotSupportedException : public CSimpleException {
  DECLARE_DYNAMIC(CNotSupportedException)
 protected:
  LPCWSTR Message() const override { return _T("An unsupported operation was attempted."); }
};

class CInvalidArgException : public CSimpleException {
  DECLARE_DYNAMIC(CInvalidArgException)
 protected:
  LPCWSTR Message() const override { return _T("Encountered an improper argument."); }
};

class CResourceException : public CSimpleException {
  DECLARE_DYNAMIC(CResourceException)
 protected:
  LPCWSTR Message() const override { return _T("A required resource was unavailable."); }
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowInvalidArgException();
