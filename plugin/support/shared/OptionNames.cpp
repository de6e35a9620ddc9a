/*
 * Turns option descriptors into registry accesses: the option's scope picks the key, and CRegistry
 * does the reading or writing. Reals pass through the text functions, and the shorter overloads
 * supply the option's own default.
 */
#include "OptionNames.h"

#include "CRegistry.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace OptionNames {

namespace {

LPCTSTR KeyOf(const Option& option, LPCTSTR pszTableKey) {
  // A main-scope option ignores the table key passed with it; a null table key also means the main
  // key.
  return option.scope == Scope::kMain || !pszTableKey ? kGridmereKey : pszTableKey;
}

}  // namespace

LPCTSTR TableOptionsKey(int nFuncState) {
  // UseGlobalOption is read only during an edit; any other state gives the main key at once.
  const bool bTable = nFuncState == kEdit && GetDword(kUseGlobalOption) == 0;
  return bTable ? kCurrentOptionsKey : kGridmereKey;
}

int GetDword(const Option& option, LPCTSTR pszTableKey) {
  return GetDword(option, pszTableKey, static_cast<int>(option.dDefault));
}

int GetDword(const Option& option, LPCTSTR pszTableKey, int nDefault) {
  return CRegistry::GetDword(KeyOf(option, pszTableKey), option.name, nDefault);
}

CString GetText(const Option& option, LPCTSTR pszTableKey) {
  return GetText(option, pszTableKey, DefaultText(option));
}

CString GetText(const Option& option, LPCTSTR pszTableKey, LPCTSTR pszDefault) {
  return CRegistry::GetString(KeyOf(option, pszTableKey), option.name, pszDefault);
}

double GetReal(const Option& option, LPCTSTR pszTableKey) {
  const CString strText = GetText(option, pszTableKey);
  // A number may be followed by other characters ("2.5mm" is 2.5); a text that does
  // not begin with one, or whose number is out of range, is damage: the default.
  std::string ascii;
  // Stopping at the first non-ASCII character keeps each narrowing cast exact.
  for (int i = 0; i < strText.GetLength() && strText[i] < 0x80; ++i) ascii += static_cast<char>(strText[i]);
  char* pEnd = nullptr;
  const double dValue = std::strtod(ascii.c_str(), &pEnd);
  // An unmoved pEnd means no number was read; isfinite rejects "inf", "nan" and overflows such as
  // "1e999".
  return pEnd != ascii.c_str() && std::isfinite(dValue) ? dValue : option.dDefault;
}

BOOL SetDword(const Option& option, int nValue, LPCTSTR pszTableKey) {
  return CRegistry::SetDword(KeyOf(option, pszTableKey), option.name, nValue);
}

BOOL SetText(const Option& option, LPCTSTR pszText, LPCTSTR pszTableKey) {
  return CRegistry::SetString(KeyOf(option, pszTableKey), option.name, pszText);
}

BOOL SetReal(const Option& option, double dValue, LPCTSTR pszTableKey, LPCTSTR pszFormat) {
  CString strText;
  // The default "%g" keeps six significant digits, so 0.1234567 is stored as "0.123457".
  strText.Format(pszFormat, dValue);
  return SetText(option, strText, pszTableKey);
}

CString DefaultText(const Option& option) {
  if (option.type == Type::kText) return option.pszDefault;
  CString strText;
  strText.Format(_T("%g"), option.dDefault);
  return strText;
}

}  // namespace OptionNames
