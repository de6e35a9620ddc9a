// One value on its way from one VARIANT type to another.
#pragma once
#include <oleauto.h>

#include <string>
#include <string_view>

namespace gmcom {

struct Scalar {
  enum Kind { Empty, Integer, Real, Currency, Bool, Text } kind = Empty;
  __int128 integer = 0;     // Integer; Bool as -1 or 0
  double real = 0.0;        // Real
  bool single = false;      // Real read from a VT_R4
  bool date = false;        // Real read from a VT_DATE
  LONGLONG currency = 0;    // Currency, scaled by 10000
  std::u16string_view text; // Text
};

// The value of a VARIANT that holds no reference, array or object.
HRESULT ReadScalar(const VARIANT& source, Scalar& value);

HRESULT ToInteger(const Scalar& value, __int128 lowest, __int128 highest, __int128& result);
HRESULT ToReal(const Scalar& value, double& result);
HRESULT ToSingle(const Scalar& value, float& result);
HRESULT ToDate(const Scalar& value, DATE& result);
HRESULT ToCurrency(const Scalar& value, LONGLONG& result);
HRESULT ToBool(const Scalar& value, VARIANT_BOOL& result);
// VARIANT_ALPHABOOL or VARIANT_LOCALBOOL in flags write booleans as "True"/"False", else as -1/0.
HRESULT ToText(const Scalar& value, USHORT flags, BSTR& result);

// Writes value as a VARIANT of the scalar type vt.
HRESULT WriteScalar(const Scalar& value, USHORT flags, VARTYPE vt, VARIANT& result);

// Reports a conversion that is declared but not implemented.
HRESULT NotImplemented(const char* what);

}  // namespace gmcom
