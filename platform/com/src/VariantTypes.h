// Which type tags a VARIANT may carry.
#pragma once
#include <oleauto.h>

namespace gmcom {

// A plain value type of a VARIANT (no VT_ARRAY or VT_BYREF bit).
bool IsScalarType(VARTYPE vt);
// A type tag a VARIANT may carry: a scalar, VT_ARRAY | scalar, VT_BYREF | either,
// VT_BYREF | VT_VARIANT, VT_ARRAY | VT_VARIANT.
bool IsValidVariantType(VARTYPE vt);

}  // namespace gmcom
