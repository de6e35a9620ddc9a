// The single-value conversions of OLE Automation, on the shared conversion rules.
#include "VarNumber.h"
#include "VarScalar.h"

#include <limits>

using namespace gmcom;

namespace {

// Implements the single-value OLE conversions as thin wrappers: each one rejects null pointers
// with E_INVALIDARG, then hands the value to a shared converter or formatter and returns its
// HRESULT. Conversions from text, and numeric ones that need a converter, first wrap the input in
// a Scalar whose kind says which field holds the value. The locale and flags parameters are
// unnamed and have no effect.
Scalar TextScalar(LPCOLESTR text) {
  Scalar value;
  value.kind = Scalar::Text;
  value.text = text;
  return value;
}

}  // namespace

HRESULT VarR8FromStr(LPCOLESTR strIn, LCID, ULONG, DOUBLE* pdblOut) {
  if (!strIn || !pdblOut) return E_INVALIDARG;
  return ToReal(TextScalar(strIn), *pdblOut);
}

HRESULT VarI4FromStr(LPCOLESTR strIn, LCID, ULONG, LONG* plOut) {
  if (!strIn || !plOut) return E_INVALIDARG;
  __int128 value = 0;
  // The LONG limits go in with the value and the result arrives in 128 bits, so narrowing happens
  // only after success; on failure *plOut keeps its old value.
  HRESULT hr = ToInteger(TextScalar(strIn), std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max(), value);
  if (SUCCEEDED(hr)) *plOut = static_cast<LONG>(value);
  return hr;
}

HRESULT VarCyFromStr(LPCOLESTR strIn, LCID, ULONG, CY* pcyOut) {
  if (!strIn || !pcyOut) return E_INVALIDARG;
  // CY holds a count of ten-thousandths, so 1.5 is stored as 15000 in int64.
  return ToCurrency(TextScalar(strIn), pcyOut->int64);
}

HRESULT VarBoolFromStr(LPCOLESTR strIn, LCID, ULONG, VARIANT_BOOL* pboolOut) {
  if (!strIn || !pboolOut) return E_INVALIDARG;
  return ToBool(TextScalar(strIn), *pboolOut);
}

HRESULT VarBstrFromR8(DOUBLE dblIn, LCID, ULONG, BSTR* pbstrOut) {
  if (!pbstrOut) return E_INVALIDARG;
  return NewBstr(FormatReal(dblIn, 15), pbstrOut);
}

HRESULT VarBstrFromI4(LONG lIn, LCID, ULONG, BSTR* pbstrOut) {
  if (!pbstrOut) return E_INVALIDARG;
  return NewBstr(FormatInteger(lIn), pbstrOut);
}

HRESULT VarBstrFromCy(CY cyIn, LCID, ULONG, BSTR* pbstrOut) {
  if (!pbstrOut) return E_INVALIDARG;
  return NewBstr(FormatCurrency(cyIn.int64), pbstrOut);
}

// The English names, whatever the locale; VAR_LOCALBOOL changes nothing in en-US.
HRESULT VarBstrFromBool(VARIANT_BOOL boolIn, LCID, ULONG, BSTR* pbstrOut) {
  if (!pbstrOut) return E_INVALIDARG;
  // Any nonzero value counts as true, so 1 gives "True" just as VARIANT_TRUE (-1) does.
  return NewBstr(boolIn ? u"True" : u"False", pbstrOut);
}

HRESULT VarI4FromR8(DOUBLE dblIn, LONG* plOut) {
  if (!plOut) return E_INVALIDARG;
  Scalar value;
  value.kind = Scalar::Real;
  value.real = dblIn;
  __int128 wide = 0;
  // Same converter and limits as VarI4FromStr, so text and doubles share one range check.
  HRESULT hr = ToInteger(value, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max(), wide);
  if (SUCCEEDED(hr)) *plOut = static_cast<LONG>(wide);
  return hr;
}

HRESULT VarCyFromR8(DOUBLE dblIn, CY* pcyOut) {
  if (!pcyOut) return E_INVALIDARG;
  Scalar value;
  value.kind = Scalar::Real;
  value.real = dblIn;
  return ToCurrency(value, pcyOut->int64);
}

HRESULT VarR8FromCy(CY cyIn, DOUBLE* pdblOut) {
  if (!pdblOut) return E_INVALIDARG;
  Scalar value;
  value.kind = Scalar::Currency;
  // Passes the raw scaled integer; the Currency kind tells ToReal how to read it.
  value.currency = cyIn.int64;
  return ToReal(value, *pdblOut);
}
