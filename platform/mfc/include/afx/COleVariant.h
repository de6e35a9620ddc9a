// COleVariant: a VARIANT that owns its value.
#pragma once
#include <afx/COleDateTime.h>
#include <afx/COleException.h>
#include <oleauto.h>

typedef const VARIANT* LPCVARIANT;

class COleVariant : public tagVARIANT {
 public:
  COleVariant() { VariantInit(this); }
  COleVariant(const VARIANT& varSrc);
  COleVariant(LPCVARIANT pSrc);
  COleVariant(const COleVariant& varSrc) : COleVariant(static_cast<const VARIANT&>(varSrc)) {}
  // Text as a VT_BSTR (the only text form here; vtSrc must be VT_BSTR).
  COleVariant(LPCWSTR lpszSrc);
  COleVariant(LPCWSTR lpszSrc, VARTYPE vtSrc);
  COleVariant(const CString& strSrc);
  COleVariant(BYTE nSrc);
  // VT_I2 or VT_BOOL.
  COleVariant(short nSrc, VARTYPE vtSrc = VT_I2);
  // VT_I4, VT_ERROR or VT_BOOL.
  COleVariant(LONG lSrc, VARTYPE vtSrc = VT_I4);
  COleVariant(LONGLONG nSrc);
  COleVariant(ULONGLONG nSrc);
  COleVariant(float fltSrc);
  COleVariant(double dblSrc);
  COleVariant(bool bSrc);
  COleVariant(const COleDateTime& timeSrc);
  ~COleVariant() { VariantClear(this); }

  COleVariant& operator=(const COleVariant& varSrc) { return *this = static_cast<const VARIANT&>(varSrc); }
  COleVariant& operator=(const VARIANT& varSrc);
  COleVariant& operator=(LPCVARIANT pSrc);
  COleVariant& operator=(LPCWSTR lpszSrc);
  COleVariant& operator=(const CString& strSrc) { return *this = strSrc.GetString(); }
  COleVariant& operator=(short nSrc);
  COleVariant& operator=(LONG lSrc);
  COleVariant& operator=(double dblSrc);
  COleVariant& operator=(bool bSrc);
  COleVariant& operator=(const COleDateTime& dateSrc);

  // Same type and value (texts compared exactly).
  bool operator==(const VARIANT& varSrc) const;
  bool operator!=(const VARIANT& varSrc) const { return !(*this == varSrc); }
  // Two COleVariants: without these, C++20's reversed comparisons make a == b ambiguous.
  bool operator==(const COleVariant& varSrc) const { return *this == static_cast<const VARIANT&>(varSrc); }
  bool operator!=(const COleVariant& varSrc) const { return !(*this == varSrc); }

  void Clear();
  // Converts in place, or from pSrc; throws COleException when it cannot.
  void ChangeType(VARTYPE vartype, LPVARIANT pSrc = nullptr);
  // Takes over varSrc's value and leaves varSrc empty.
  void Attach(VARIANT& varSrc);
  // Hands the value to the caller and leaves this empty.
  VARIANT Detach();
  void SetString(LPCWSTR lpszSrc, VARTYPE vtSrc);

  operator LPVARIANT() { return this; }
  operator LPCVARIANT() const { return this; }
};
