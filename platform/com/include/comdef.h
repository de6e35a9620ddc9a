// Compiler COM support: _com_error, the exception that the wrappers of type-library
// interfaces throw, and the smart pointers of the standard interfaces.
#pragma once
#include <comip.h>
#include <comutil.h>
#include <olectl.h>

class _com_error {
 public:
  // Takes over perrinfo's reference unless fAddRef.
  explicit _com_error(HRESULT hr, IErrorInfo* perrinfo = nullptr, bool fAddRef = false) noexcept;
  _com_error(const _com_error& that) noexcept;
  _com_error& operator=(const _com_error& that) noexcept;
  virtual ~_com_error() noexcept;

  HRESULT Error() const noexcept { return m_hresult; }
  // The dispatch exception code of an HRESULT from 0x80040200 on, else 0.
  WORD WCode() const noexcept { return HRESULTToWCode(m_hresult); }
  // With a reference the caller releases; null without an error object.
  IErrorInfo* ErrorInfo() const noexcept;

  // From the error object; empty without one.
  _bstr_t Description() const;
  _bstr_t Source() const;
  _bstr_t HelpFile() const;
  DWORD HelpContext() const noexcept;
  ::GUID GUID() const noexcept;

  // The system's text for the HRESULT without its line break; "IDispatch error #%d"
  // for a dispatch exception code, "Unknown error 0x%0lX" when there is no text.
  const WCHAR* ErrorMessage() const noexcept;

  static HRESULT WCodeToHRESULT(WORD wCode) noexcept {
    return wCode >= 0xFE00 ? kWCodeLast : static_cast<HRESULT>(kWCodeFirst + wCode);
  }
  static WORD HRESULTToWCode(HRESULT hr) noexcept {
    return hr >= kWCodeFirst && hr <= kWCodeLast ? static_cast<WORD>(hr - kWCodeFirst) : 0;
  }

 private:
  static constexpr HRESULT kWCodeFirst = static_cast<HRESULT>(0x80040200);
  static constexpr HRESULT kWCodeLast = static_cast<HRESULT>(0x8004FFFF);

  HRESULT m_hresult;
  IErrorInfo* m_perrinfo;
  mutable std::u16string m_message;
};

// Throws _com_error(hr) with the thread's error object when punk says that riid
// sets one, else without.
void _com_issue_errorex(HRESULT hr, IUnknown* punk, REFIID riid);

_COM_SMARTPTR_TYPEDEF(IUnknown, __uuidof(IUnknown));
_COM_SMARTPTR_TYPEDEF(IDispatch, __uuidof(IDispatch));
_COM_SMARTPTR_TYPEDEF(IClassFactory, __uuidof(IClassFactory));
_COM_SMARTPTR_TYPEDEF(IErrorInfo, __uuidof(IErrorInfo));
_COM_SMARTPTR_TYPEDEF(ICreateErrorInfo, __uuidof(ICreateErrorInfo));
_COM_SMARTPTR_TYPEDEF(ISupportErrorInfo, __uuidof(ISupportErrorInfo));
_COM_SMARTPTR_TYPEDEF(IConnectionPointContainer, __uuidof(IConnectionPointContainer));
_COM_SMARTPTR_TYPEDEF(IConnectionPoint, __uuidof(IConnectionPoint));
