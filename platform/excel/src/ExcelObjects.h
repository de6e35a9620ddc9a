// The stand-in Excel's objects and the helpers they share: variants of cell values,
// object-model values, and the texts Excel uses.
#pragma once
#include <gm/xl/CellRef.h>
#include <gm/xl/Workbook.h>

#include "AutomationObject.h"

#include <optional>
#include <string>
#include <vector>

namespace gm::xl {

class CExcelApplication;
class CWorkbookObject;
class CWorksheetObject;
class CRangeObject;
class CCommandBarsObject;
class CAddInHost;

// ---- VARIANTs of the values Excel reports ----
// The plain ones are written into their VARIANT field by field, inline: every property
// read makes one, and a VARIANT built apart and then copied costs the processor a stall
// on the narrow stores it was built with.
inline void SetPlain(VARIANT& out, VARTYPE vt) {
  out.vt = vt;
  out.wReserved1 = out.wReserved2 = out.wReserved3 = 0;
  out.llVal = 0;
}
inline void SetLong(VARIANT& out, long value) {
  SetPlain(out, VT_I4);
  out.lVal = static_cast<LONG>(value);
}
inline void SetDouble(VARIANT& out, double value) {
  SetPlain(out, VT_R8);
  out.dblVal = value;
}
inline void SetBool(VARIANT& out, bool value) {
  SetPlain(out, VT_BOOL);
  out.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}
inline VARIANT MakeEmpty() {
  VARIANT v;
  SetPlain(v, VT_EMPTY);
  return v;
}
inline VARIANT MakeNull() {
  VARIANT v;
  SetPlain(v, VT_NULL);
  return v;
}
inline VARIANT MakeLong(long value) {
  VARIANT v;
  SetLong(v, value);
  return v;
}
inline VARIANT MakeDouble(double value) {
  VARIANT v;
  SetDouble(v, value);
  return v;
}
inline VARIANT MakeBool(bool value) {
  VARIANT v;
  SetBool(v, value);
  return v;
}
VARIANT MakeText(std::u16string_view text);
VARIANT MakeObject(IDispatch* object);  // takes a reference of its own
// A cell value: VT_R8, VT_DATE, VT_CY, VT_BSTR, VT_BOOL, VT_ERROR (0x800A0000 + code) or VT_EMPTY.
VARIANT MakeCellValue(const CCellValue& value);
// Moves a VARIANT into an out pointer.
HRESULT Put(VARIANT value, VARIANT* out);
HRESULT PutText(std::u16string_view text, BSTR* out);

// One value gathered over many cells (or characters): Null once two differ.
class CSame {
 public:
  // Returns false once the values differ, so callers can stop early.
  bool Add(const VARIANT& value);
  VARIANT Take();  // the value, or Null when mixed, or Empty when nothing was added
  ~CSame();

 private:
  VARIANT m_value{};
  bool m_any = false;
  bool m_mixed = false;
};

// A boolean option of a call: missing gives the default; otherwise a number or boolean.
bool OptionalBool(const VARIANT& value, bool defaultValue);
// An optional number; nothing when missing; false when it does not convert.
bool OptionalLong(const VARIANT& value, std::optional<long>& number);
bool IsMissing(const VARIANT& value);
// A VARIANT as text (numbers as Excel writes them); false when it is not a value.
bool VariantText(const VARIANT& value, std::u16string& text);

// Case-insensitive comparison of names as Excel compares them.
bool SameName(std::u16string_view a, std::u16string_view b);

}  // namespace gm::xl
