/*
 * Builds, converts and compares the VARIANTs and names that the object model passes in and out.
 * The Make functions return a VARIANT that owns its string or object reference, and Put hands such
 * a VARIANT on or clears it. The readers of call arguments work the other way and leave the
 * caller's VARIANT as it was. CSame folds many values into one: Add for each value, then Take once
 * at the end, which empties it.
 */
#include "ExcelObjects.h"

#include <gm/Utf.h>
#include <tchar.h>

#include <cmath>

namespace gm::xl {

VARIANT MakeText(std::u16string_view text) {
  VARIANT v = MakeEmpty();
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return v;
}

VARIANT MakeObject(IDispatch* object) {
  VARIANT v = MakeEmpty();
  v.vt = VT_DISPATCH;
  v.pdispVal = object;
  if (object) object->AddRef();
  return v;
}

VARIANT MakeCellValue(const CCellValue& value) {
  VARIANT v = MakeEmpty();
  switch (value.type) {
    case CCellValue::Type::Empty: break;
    case CCellValue::Type::Double: v = MakeDouble(value.number); break;
    case CCellValue::Type::Date: v.vt = VT_DATE; v.date = value.number; break;
    case CCellValue::Type::Currency: v.vt = VT_CY; VarCyFromR8(value.number, &v.cyVal); break;
    case CCellValue::Type::String: v = MakeText(value.text); break;
    case CCellValue::Type::Boolean: v = MakeBool(value.number != 0); break;
    case CCellValue::Type::Error:
      v.vt = VT_ERROR;
      // The code is added to the base, so 2042 (0x7FA) becomes 0x800A07FA.
      v.scode = static_cast<SCODE>(0x800A0000u + static_cast<uint32_t>(value.number));
      break;
  }
  return v;
}

// Owns the value from the call on: without an out pointer the value is cleared here, so callers
// can pass a fresh VARIANT and need no cleanup.
HRESULT Put(VARIANT value, VARIANT* out) {
  if (!out) {
    VariantClear(&value);
    return E_POINTER;
  }
  *out = value;
  return S_OK;
}

HRESULT PutText(std::u16string_view text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

namespace {

// The types must match before the contents count, so 1 as VT_R8 and 1 as VT_I4 differ.
bool SameValue(const VARIANT& a, const VARIANT& b) {
  if (a.vt != b.vt) return false;
  switch (a.vt) {
    case VT_EMPTY: case VT_NULL: return true;
    // Compared by stored length, so a null BSTR equals an empty one and embedded nulls count.
    case VT_BSTR: return SysStringLen(a.bstrVal) == SysStringLen(b.bstrVal) &&
                         std::u16string_view(a.bstrVal ? a.bstrVal : u"", SysStringLen(a.bstrVal)) ==
                             std::u16string_view(b.bstrVal ? b.bstrVal : u"", SysStringLen(b.bstrVal));
    case VT_BOOL: return (a.boolVal != 0) == (b.boolVal != 0);
    case VT_R8: case VT_DATE: return a.dblVal == b.dblVal;
    case VT_I4: case VT_ERROR: return a.lVal == b.lVal;
    case VT_CY: return a.cyVal.int64 == b.cyVal.int64;
    // Objects and other types never compare equal, not even to themselves.
    default: return false;
  }
}

}  // namespace

bool CSame::Add(const VARIANT& value) {
  if (m_mixed) return false;
  if (!m_any) {
    VariantCopy(&m_value, &value);
    m_any = true;
    return true;
  }
  if (SameValue(m_value, value)) return true;
  m_mixed = true;
  return false;
}

VARIANT CSame::Take() {
  if (m_mixed) return MakeNull();
  VARIANT v = m_value;
  // The string now belongs to the caller; without this reset the destructor would free it a second
  // time.
  VariantInit(&m_value);
  return v;
}

CSame::~CSame() { VariantClear(&m_value); }

bool IsMissing(const VARIANT& value) {
  return value.vt == VT_EMPTY || (value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND);
}

bool OptionalBool(const VARIANT& value, bool defaultValue) {
  // A missing value and one that does not convert both give the default.
  if (IsMissing(value)) return defaultValue;
  VARIANT b = MakeEmpty();
  if (FAILED(VariantChangeType(&b, &value, 0, VT_BOOL))) return defaultValue;
  return b.boolVal != VARIANT_FALSE;
}

bool OptionalLong(const VARIANT& value, std::optional<long>& number) {
  number.reset();
  if (IsMissing(value)) return true;
  VARIANT n = MakeEmpty();
  // False means present but not a number; the number stays empty then, too.
  if (FAILED(VariantChangeType(&n, &value, 0, VT_I4))) return false;
  number = n.lVal;
  return true;
}

bool VariantText(const VARIANT& value, std::u16string& text) {
  if (value.vt == VT_BSTR) {
    text.assign(value.bstrVal ? value.bstrVal : u"", SysStringLen(value.bstrVal));
    return true;
  }
  VARIANT t = MakeEmpty();
  if (FAILED(VariantChangeType(&t, &value, 0, VT_BSTR))) return false;
  text.assign(t.bstrVal ? t.bstrVal : u"", SysStringLen(t.bstrVal));
  VariantClear(&t);
  return true;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (towupper16(a[i]) != towupper16(b[i])) return false;
  return true;
}

}  // namespace gm::xl
