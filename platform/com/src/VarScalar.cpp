// Conversions of single values between the Automation types.
#include "VarScalar.h"

#include "VarDate.h"
#include "VarNumber.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

namespace gmcom {

namespace {

// Moves one value between VARIANT types through a neutral Scalar. ReadScalar sorts the source type
// into a few kinds, and WriteScalar picks the To... function for the target type, which switches
// on the kind; this way no code is needed for each pair of types. Unreadable text and types
// without a plain value give DISP_E_TYPEMISMATCH, and values too large for the target give
// DISP_E_OVERFLOW. A Scalar made from a string only points into it, so the source VARIANT must
// stay unchanged until the result is written.
std::u16string_view Trim(std::u16string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && (text[begin] == u' ' || text[begin] == u'\t')) ++begin;
  while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
  return text.substr(begin, end - begin);
}

// The second argument must already be in capitals. Only the letters a to z are folded, whatever
// the locale.
bool EqualsIgnoringCase(std::u16string_view text, std::u16string_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i] >= u'a' && text[i] <= u'z' ? static_cast<char16_t>(text[i] - 32) : text[i];
    if (c != upper[i]) return false;
  }
  return true;
}

// Takes the allowed range from the type of the destination field, so one body serves the signed
// and unsigned targets. On failure result is not touched.
template <typename T>
HRESULT ToIntegral(const Scalar& value, T& result) {
  __int128 wide = 0;
  HRESULT hr = ToInteger(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), wide);
  if (SUCCEEDED(hr)) result = static_cast<T>(wide);
  return hr;
}

}  // namespace

// Leaves a trace on stderr as well as the error code, so that a caller who ignores the HRESULT can
// still be found.
HRESULT NotImplemented(const char* what) {
  std::fprintf(stderr, "gm_com: %s is not implemented\n", what);
  return E_NOTIMPL;
}

HRESULT ReadScalar(const VARIANT& source, Scalar& value) {
  // Resets the flags single and date too, which would otherwise survive from an earlier use and
  // change how ToText writes the number.
  value = Scalar{};
  switch (source.vt) {
    case VT_EMPTY:
      value.kind = Scalar::Empty;
      return S_OK;
    case VT_I1:
      value.kind = Scalar::Integer;
      // The cast fixes the sign, because plain char is unsigned on some platforms.
      value.integer = static_cast<signed char>(source.cVal);
      return S_OK;
    case VT_UI1:
      value.kind = Scalar::Integer;
      value.integer = source.bVal;
      return S_OK;
    case VT_I2:
      value.kind = Scalar::Integer;
      value.integer = source.iVal;
      return S_OK;
    case VT_UI2:
      value.kind = Scalar::Integer;
      value.integer = source.uiVal;
      return S_OK;
    case VT_I4:
      value.kind = Scalar::Integer;
      value.integer = source.lVal;
      return S_OK;
    case VT_UI4:
      value.kind = Scalar::Integer;
      value.integer = source.ulVal;
      return S_OK;
    case VT_INT:
      value.kind = Scalar::Integer;
      value.integer = source.intVal;
      return S_OK;
    case VT_UINT:
      value.kind = Scalar::Integer;
      value.integer = source.uintVal;
      return S_OK;
    case VT_I8:
      value.kind = Scalar::Integer;
      value.integer = source.llVal;
      return S_OK;
    case VT_UI8:
      value.kind = Scalar::Integer;
      // The wide integer field holds the full unsigned 64-bit range as well as the negative values
      // of the signed types.
      value.integer = source.ullVal;
      return S_OK;
    case VT_R4:
      value.kind = Scalar::Real;
      value.real = source.fltVal;
      value.single = true;
      return S_OK;
    case VT_R8:
      value.kind = Scalar::Real;
      value.real = source.dblVal;
      return S_OK;
    case VT_DATE:
      value.kind = Scalar::Real;
      // A date travels as its day count; the flag below matters only when it is written as text.
      value.real = source.date;
      value.date = true;
      return S_OK;
    case VT_CY:
      value.kind = Scalar::Currency;
      value.currency = source.cyVal.int64;
      return S_OK;
    case VT_BOOL:
      value.kind = Scalar::Bool;
      // Any nonzero boolVal becomes -1, the numeric value of True in Automation.
      value.integer = source.boolVal ? -1 : 0;
      return S_OK;
    case VT_BSTR:
      value.kind = Scalar::Text;
      // A view, not a copy. A null BSTR counts as an empty string, for which SysStringLen gives 0.
      value.text = std::u16string_view(source.bstrVal ? source.bstrVal : u"", SysStringLen(source.bstrVal));
      return S_OK;
    case VT_DECIMAL:
      return NotImplemented("conversion from VT_DECIMAL");
    default:
      return DISP_E_TYPEMISMATCH;  // VT_NULL, VT_ERROR and objects have no plain value
  }
}

// Brings the value to 128 bits first and checks the range once at the end, so the wide step cannot
// wrap. The real 255.4 fits a VT_UI1 as 255, while 255.5 rounds to 256 and overflows. The result
// is set only on success.
HRESULT ToInteger(const Scalar& value, __int128 lowest, __int128 highest, __int128& result) {
  __int128 wide = 0;
  switch (value.kind) {
    case Scalar::Empty:
      break;
    case Scalar::Integer:
    case Scalar::Bool:
      wide = value.integer;
      break;
    case Scalar::Real:
      if (!RealToInteger(value.real, wide)) return DISP_E_OVERFLOW;
      break;
    case Scalar::Currency:
      wide = CurrencyToInteger(value.currency);
      break;
    case Scalar::Text: {
      DecimalNumber number;
      // Text that is no number is a type mismatch, and a number that is too large is an overflow;
      // callers can tell the two apart. Empty text is a mismatch, unlike VT_EMPTY, which reads as
      // 0.
      if (!ParseDecimal(value.text, number)) return DISP_E_TYPEMISMATCH;
      if (!DecimalToInteger(number, 0, wide)) return DISP_E_OVERFLOW;
      break;
    }
  }
  if (wide < lowest || wide > highest) return DISP_E_OVERFLOW;
  result = wide;
  return S_OK;
}

HRESULT ToReal(const Scalar& value, double& result) {
  switch (value.kind) {
    case Scalar::Empty:
      result = 0.0;
      return S_OK;
    case Scalar::Integer:
    case Scalar::Bool:
      // Integers beyond 2^53 may lose their last digits here.
      result = static_cast<double>(value.integer);
      return S_OK;
    case Scalar::Real:
      result = value.real;
      return S_OK;
    case Scalar::Currency:
      result = static_cast<double>(value.currency) / 10000.0;
      return S_OK;
    case Scalar::Text: {
      DecimalNumber number;
      if (!ParseDecimal(value.text, number)) return DISP_E_TYPEMISMATCH;
      // On overflow result has already been set to 0, so it is meaningful only with S_OK.
      return DecimalToReal(number, result) ? S_OK : DISP_E_OVERFLOW;
    }
  }
  return DISP_E_TYPEMISMATCH;
}

HRESULT ToSingle(const Scalar& value, float& result) {
  double real = 0.0;
  HRESULT hr = ToReal(value, real);
  if (FAILED(hr)) return hr;
  // Infinity and NaN pass through as they are; only a finite value beyond the range of a float,
  // such as 1e39, is refused.
  if (std::isfinite(real) && std::fabs(real) > FLT_MAX) return DISP_E_OVERFLOW;
  result = static_cast<float>(real);
  return S_OK;
}

HRESULT ToDate(const Scalar& value, DATE& result) {
  if (value.kind == Scalar::Text) {
    // VarDateFromStr needs a terminating zero, which a view does not promise, hence the copy. Text
    // goes to the date parser even when it looks like a plain number.
    std::u16string text(value.text);
    return VarDateFromStr(text.c_str(), LOCALE_USER_DEFAULT, 0, &result);
  }
  double real = 0.0;
  HRESULT hr = ToReal(value, real);
  if (FAILED(hr)) return hr;
  // Numbers count as days, so the range check applies to integers, currency and booleans as well
  // as to reals.
  if (!DateInRange(real)) return DISP_E_OVERFLOW;
  result = real;
  return S_OK;
}

HRESULT ToCurrency(const Scalar& value, LONGLONG& result) {
  __int128 wide = 0;
  switch (value.kind) {
    case Scalar::Empty:
      break;
    case Scalar::Integer:
    case Scalar::Bool:
      // Source integers have at most 64 bits, so the product fits in 128 and the range check below
      // is enough: 10^15 becomes 10^19, beyond a LONGLONG, and overflows.
      wide = value.integer * 10000;
      break;
    case Scalar::Real:
      // Scaled before rounding, so four decimals are kept: 1.5 becomes 15000.
      if (!RealToInteger(value.real * 10000.0, wide)) return DISP_E_OVERFLOW;
      break;
    case Scalar::Currency:
      wide = value.currency;
      break;
    case Scalar::Text: {
      DecimalNumber number;
      if (!ParseDecimal(value.text, number)) return DISP_E_TYPEMISMATCH;
      // Scale 4 moves the point within the decimal digits, without a detour through a double.
      // "1.00005" is a tie between 10000 and 10001 and gives the even 10000.
      if (!DecimalToInteger(number, 4, wide)) return DISP_E_OVERFLOW;
      break;
    }
  }
  if (wide < std::numeric_limits<LONGLONG>::min() || wide > std::numeric_limits<LONGLONG>::max())
    return DISP_E_OVERFLOW;
  result = static_cast<LONGLONG>(wide);
  return S_OK;
}

HRESULT ToBool(const Scalar& value, VARIANT_BOOL& result) {
  bool truth = false;
  switch (value.kind) {
    case Scalar::Empty:
      break;
    case Scalar::Integer:
    case Scalar::Bool:
      truth = value.integer != 0;
      break;
    case Scalar::Real:
      truth = value.real != 0.0;
      break;
    case Scalar::Currency:
      truth = value.currency != 0;
      break;
    case Scalar::Text: {
      // Trimmed only for the two words; the number path below gets the whole text, as ParseDecimal
      // drops blanks itself.
      std::u16string_view text = Trim(value.text);
      if (EqualsIgnoringCase(text, u"TRUE")) {
        truth = true;
      } else if (!EqualsIgnoringCase(text, u"FALSE")) {
        double real = 0.0;
        // Other text counts by its value: "0.0" is false, "2" is true, and "yes" fails with a type
        // mismatch.
        HRESULT hr = ToReal(value, real);
        if (FAILED(hr)) return hr;
        truth = real != 0.0;
      }
      break;
    }
  }
  result = truth ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT ToText(const Scalar& value, USHORT flags, BSTR& result) {
  switch (value.kind) {
    case Scalar::Empty:
      return NewBstr(u"", &result);
    case Scalar::Integer:
      return NewBstr(FormatInteger(value.integer), &result);
    case Scalar::Bool:
      if (flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL)) return NewBstr(value.integer ? u"True" : u"False", &result);
      return NewBstr(FormatInteger(value.integer), &result);
    case Scalar::Real:
      if (value.date) return VarBstrFromDate(value.real, LOCALE_USER_DEFAULT, 0, &result);
      // Seven digits hide the noise of widening a float: 0.1f is about 0.10000000149 as a double
      // and comes out as "0.1". Doubles get 15 for the same reason.
      return NewBstr(FormatReal(value.real, value.single ? 7 : 15), &result);
    case Scalar::Currency:
      return NewBstr(FormatCurrency(value.currency), &result);
    case Scalar::Text:
      return NewBstr(value.text, &result);
  }
  return DISP_E_TYPEMISMATCH;
}

// Builds the value in a local VARIANT and hands it over only on success. The old content of result
// is overwritten without being cleared, so it must own nothing on entry.
HRESULT WriteScalar(const Scalar& value, USHORT flags, VARTYPE vt, VARIANT& result) {
  VARIANT out;
  VariantInit(&out);
  HRESULT hr = S_OK;
  switch (vt) {
    case VT_EMPTY:
      break;
    case VT_I1: {
      // A signed char gives ToIntegral the limits -128 to 127 even where plain char is unsigned.
      signed char v = 0;
      hr = ToIntegral(value, v);
      out.cVal = static_cast<CHAR>(v);
      break;
    }
    case VT_UI1:
      hr = ToIntegral(value, out.bVal);
      break;
    case VT_I2:
      hr = ToIntegral(value, out.iVal);
      break;
    case VT_UI2:
      hr = ToIntegral(value, out.uiVal);
      break;
    case VT_I4:
      hr = ToIntegral(value, out.lVal);
      break;
    case VT_UI4:
      hr = ToIntegral(value, out.ulVal);
      break;
    case VT_INT:
      hr = ToIntegral(value, out.intVal);
      break;
    case VT_UINT:
      hr = ToIntegral(value, out.uintVal);
      break;
    case VT_I8:
      hr = ToIntegral(value, out.llVal);
      break;
    case VT_UI8:
      hr = ToIntegral(value, out.ullVal);
      break;
    case VT_R4:
      hr = ToSingle(value, out.fltVal);
      break;
    case VT_R8:
      hr = ToReal(value, out.dblVal);
      break;
    case VT_DATE:
      hr = ToDate(value, out.date);
      break;
    case VT_CY:
      hr = ToCurrency(value, out.cyVal.int64);
      break;
    case VT_BOOL:
      hr = ToBool(value, out.boolVal);
      break;
    case VT_BSTR:
      hr = ToText(value, flags, out.bstrVal);
      break;
    case VT_DECIMAL:
      return NotImplemented("conversion to VT_DECIMAL");
    default:
      return DISP_E_TYPEMISMATCH;
  }
  if (FAILED(hr)) return hr;
  // The type is set last; until then out counts as empty whatever its fields hold.
  out.vt = vt;
  result = out;
  return S_OK;
}

}  // namespace gmcom
