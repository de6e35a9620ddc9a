/*
 * Turns typed text or a VARIANT into a cell's content. Text is tried against a fixed order of
 * readings, and the first that fits decides whether the sheet gets a formula, a typed value or
 * cleared contents. A VARIANT is mapped by its type, except that a string takes the same path as
 * typed text.
 */
#include "TypedEntry.h"

#include <gm/Utf.h>
#include <gm/xl/Cell.h>
#include <tchar.h>
#include <oleauto.h>

#include <cstdlib>
#include <string>

namespace gm::xl {
namespace {

// Gives false for text that isn't a number, which the caller then stores as text. "1,234.5%" loses
// its percent sign and comma, reads as 1234.5 and ends as 12.345.
bool ReadNumber(std::u16string_view text, double& number) {
  std::string digits;
  bool percent = false;
  if (!text.empty() && text.back() == u'%') {
    percent = true;
    text.remove_suffix(1);
  }
  if (text.empty()) return false;
  for (char16_t c : text) {
    if (c == u',') continue;  // thousands separators
    if (c > 0x7F || c == u' ') return false;
    digits += static_cast<char>(c);
  }
  if (digits.empty() || digits.find_first_of("0123456789") == std::string::npos) return false;
  // strtod would also accept "inf", "nan" and hexadecimal such as "0x10"; this keeps them as text.
  if (digits.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
  char* end = nullptr;
  number = std::strtod(digits.c_str(), &end);
  // The whole text must be used up: "1-2" stops at the minus and so isn't a number.
  if (!end || *end) return false;
  if (percent) number /= 100;
  return true;
}

}  // namespace

void EnterText(CWorksheet& sheet, CellRef cell, std::u16string_view text) {
  CCellValue value;
  if (text.empty()) {
    sheet.ClearContents(cell);
    return;
  }
  // Tested before the rest, so "'=A1" becomes the text "=A1" and "'007" keeps its zeros. A lone
  // "=" fails the formula test and ends as text.
  if (text[0] == u'\'') {
    value.type = CCellValue::Type::String;
    value.text = std::u16string(text.substr(1));
  } else if (text[0] == u'=' && text.size() > 1) {
    sheet.SetFormula(cell, text);
    return;
  } else if (_wcsicmp(std::u16string(text).c_str(), u"TRUE") == 0 || _wcsicmp(std::u16string(text).c_str(), u"FALSE") == 0) {
    value.type = CCellValue::Type::Boolean;
    value.number = towupper16(text[0]) == u'T' ? 1 : 0;
  } else if (int32_t code = ErrorCodeOf(text)) {
    value.type = CCellValue::Type::Error;
    value.number = code;
  } else if (double number = 0; ReadNumber(text, number)) {
    value.type = CCellValue::Type::Double;
    value.number = number;
  } else {
    value.type = CCellValue::Type::String;
    value.text = std::u16string(text);
  }
  sheet.SetValue(cell, value);
}

bool EnterValue(CWorksheet& sheet, CellRef cell, const VARIANT& source) {
  VARIANT v;
  VariantInit(&v);
  // Follows a by-reference VARIANT to its value and makes a copy, which has to be cleared on the
  // way out.
  if (FAILED(VariantCopyInd(&v, &source))) return false;
  CCellValue value;
  bool ok = true;
  switch (v.vt) {
    case VT_EMPTY: case VT_NULL: break;
    // A string "12" therefore becomes a number. The view points into the copy, so clearing waits
    // until the text is stored; a null string has length 0 and clears the cell.
    case VT_BSTR: EnterText(sheet, cell, std::u16string_view(v.bstrVal ? v.bstrVal : u"", SysStringLen(v.bstrVal))); VariantClear(&v); return true;
    case VT_BOOL: value.type = CCellValue::Type::Boolean; value.number = v.boolVal ? 1 : 0; break;
    case VT_DATE: value.type = CCellValue::Type::Date; value.number = v.date; break;
    case VT_CY: value.type = CCellValue::Type::Currency; VarR8FromCy(v.cyVal, &value.number); break;
    case VT_ERROR:
      value.type = CCellValue::Type::Error;
      // The low 16 bits hold Excel's error number: 0x800A07DF gives 0x07DF, which is 2015,
      // #VALUE!.
      value.number = static_cast<double>(static_cast<uint32_t>(v.scode) & 0xFFFF);
      break;
    default: {
      VARIANT n;
      VariantInit(&n);
      // Other types, such as integers, are stored as doubles; when the conversion fails the cell
      // is left alone.
      ok = SUCCEEDED(VariantChangeType(&n, &v, 0, VT_R8));
      value.type = CCellValue::Type::Double;
      value.number = n.dblVal;
    }
  }
  VariantClear(&v);
  if (ok) sheet.SetValue(cell, value);
  return ok;
}

}  // namespace gm::xl
