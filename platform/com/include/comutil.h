// Compiler COM support: _bstr_t (a shared, counted BSTR) and _variant_t (a VARIANT that
// owns its value). Failures are thrown as _com_error (see comdef.h) through
// _com_issue_error. Narrow text is UTF-8 here, where Windows uses the ANSI code page.
#pragma once
#include <oleauto.h>

#include <memory>
#include <string>

void _com_issue_error(HRESULT hr);

class _variant_t;

class _bstr_t {
 public:
  _bstr_t() noexcept = default;
  _bstr_t(const _bstr_t& s) noexcept = default;
  _bstr_t(_bstr_t&& s) noexcept = default;
  _bstr_t(const char* s);
  _bstr_t(const WCHAR* s);
  _bstr_t(const _variant_t& var);
  // fCopy false takes the BSTR over; true copies it.
  _bstr_t(BSTR bstr, bool fCopy);
  ~_bstr_t() = default;

  _bstr_t& operator=(const _bstr_t& s) noexcept = default;
  _bstr_t& operator=(_bstr_t&& s) noexcept = default;
  _bstr_t& operator=(const char* s);
  _bstr_t& operator=(const WCHAR* s);
  _bstr_t& operator=(const _variant_t& var);

  _bstr_t& operator+=(const _bstr_t& s);
  _bstr_t operator+(const _bstr_t& s) const;
  friend _bstr_t operator+(const WCHAR* s1, const _bstr_t& s2) { return _bstr_t(s1) + s2; }

  // A null _bstr_t gives a null pointer, as the real class does.
  operator const WCHAR*() const noexcept { return m_data ? m_data->text : nullptr; }
  operator WCHAR*() const noexcept { return m_data ? m_data->text : nullptr; }
  // The text in UTF-8, kept with the string.
  operator const char*() const;
  bool operator!() const noexcept { return !m_data || !m_data->text; }

  // Compared as texts; a null string equals an empty one.
  bool operator==(const _bstr_t& s) const noexcept { return Compare(s) == 0; }
  bool operator!=(const _bstr_t& s) const noexcept { return Compare(s) != 0; }
  bool operator<(const _bstr_t& s) const noexcept { return Compare(s) < 0; }
  bool operator>(const _bstr_t& s) const noexcept { return Compare(s) > 0; }
  bool operator<=(const _bstr_t& s) const noexcept { return Compare(s) <= 0; }
  bool operator>=(const _bstr_t& s) const noexcept { return Compare(s) >= 0; }

  unsigned int length() const noexcept { return m_data ? SysStringLen(m_data->text) : 0; }
  // A new BSTR the caller frees (fCopy), or the wrapped one itself.
  BSTR copy(bool fCopy = true) const;
  void Assign(BSTR s);
  BSTR& GetBSTR();
  // Frees the text and gives the address to write a new BSTR into.
  BSTR* GetAddress();
  void Attach(BSTR s);
  BSTR Detach();

 private:
  struct Data {
    explicit Data(BSTR owned) : text(owned) {}
    ~Data() { SysFreeString(text); }
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    BSTR text;
    std::string utf8;
    bool utf8Valid = false;
  };
  int Compare(const _bstr_t& s) const noexcept;
  // Makes this the only owner of its text before it is changed in place.
  void Unshare();

  std::shared_ptr<Data> m_data;
};

class _variant_t : public ::tagVARIANT {
 public:
  _variant_t() noexcept { ::VariantInit(this); }
  _variant_t(const VARIANT& varSrc);
  _variant_t(const VARIANT* pSrc);
  _variant_t(const _variant_t& varSrc) : _variant_t(static_cast<const VARIANT&>(varSrc)) {}
  _variant_t(_variant_t&& varSrc) noexcept;
  // fCopy false takes the value over and leaves varSrc empty.
  _variant_t(VARIANT& varSrc, bool fCopy);
  _variant_t(short sSrc, VARTYPE vtSrc = VT_I2);  // VT_I2 or VT_BOOL
  _variant_t(LONG lSrc, VARTYPE vtSrc = VT_I4);   // VT_I4, VT_ERROR or VT_BOOL
  _variant_t(long lSrc);                          // VT_I4; DISP_E_OVERFLOW beyond 32 bits
  _variant_t(float fltSrc) noexcept;
  _variant_t(double dblSrc, VARTYPE vtSrc = VT_R8);  // VT_R8 or VT_DATE
  _variant_t(const CY& cySrc) noexcept;
  _variant_t(const _bstr_t& bstrSrc);
  _variant_t(const WCHAR* pSrc);
  _variant_t(const char* pSrc);
  _variant_t(IDispatch* pSrc, bool fAddRef = true) noexcept;
  _variant_t(bool boolSrc) noexcept;
  _variant_t(IUnknown* pSrc, bool fAddRef = true) noexcept;
  _variant_t(const DECIMAL& decSrc) noexcept;
  _variant_t(BYTE bSrc) noexcept;
  _variant_t(unsigned short usSrc) noexcept;
  _variant_t(ULONG ulSrc) noexcept;
  _variant_t(long long i8Src) noexcept;
  _variant_t(unsigned long long ui8Src) noexcept;
  ~_variant_t() noexcept { ::VariantClear(this); }

  // Conversions throw _com_error when the value does not convert.
  operator short() const;
  operator LONG() const;
  operator float() const;
  operator double() const;
  operator CY() const;
  operator _bstr_t() const;
  operator bool() const;
  operator BYTE() const;
  operator long long() const;
  // With a reference the caller releases; null for an empty or null value.
  operator IDispatch*() const;
  operator IUnknown*() const;

  _variant_t& operator=(const VARIANT& varSrc);
  _variant_t& operator=(const VARIANT* pSrc);
  _variant_t& operator=(const _variant_t& varSrc) { return *this = static_cast<const VARIANT&>(varSrc); }
  _variant_t& operator=(_variant_t&& varSrc) noexcept;
  _variant_t& operator=(short sSrc);
  _variant_t& operator=(LONG lSrc);
  _variant_t& operator=(long lSrc);
  _variant_t& operator=(float fltSrc);
  _variant_t& operator=(double dblSrc);
  _variant_t& operator=(const CY& cySrc);
  _variant_t& operator=(const _bstr_t& bstrSrc);
  _variant_t& operator=(const WCHAR* pSrc);
  _variant_t& operator=(const char* pSrc);
  _variant_t& operator=(IDispatch* pSrc);
  _variant_t& operator=(bool boolSrc);
  _variant_t& operator=(IUnknown* pSrc);
  _variant_t& operator=(BYTE bSrc);
  _variant_t& operator=(long long i8Src);

  // Same type and equal value; texts compared exactly, objects by identity.
  bool operator==(const VARIANT& varSrc) const noexcept;
  bool operator!=(const VARIANT& varSrc) const noexcept { return !(*this == varSrc); }
  // Two _variant_ts: without these, C++20's reversed comparisons make a == b ambiguous.
  bool operator==(const _variant_t& varSrc) const noexcept { return *this == static_cast<const VARIANT&>(varSrc); }
  bool operator!=(const _variant_t& varSrc) const noexcept { return !(*this == varSrc); }

  void Clear();
  void Attach(VARIANT& varSrc);
  VARIANT Detach() noexcept;
  VARIANT& GetVARIANT() noexcept { return *this; }
  VARIANT* GetAddress();
  // Converts in place, or from pSrc; throws _com_error when it cannot.
  void ChangeType(VARTYPE vartype, const _variant_t* pSrc = nullptr);
  void SetString(const char* pSrc);

 private:
  // The value converted to vt (a copy); throws on failure.
  _variant_t Converted(VARTYPE vt) const;
};

// The value of an optional argument that is left out (VT_ERROR, DISP_E_PARAMNOTFOUND).
extern const _variant_t vtMissing;
