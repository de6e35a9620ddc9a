/*
 * Builds, copies and compares font map entries; a default entry has "*" as its text style and so
 * counts as unmapped.
 */
#include "ExcelFontMap.h"

ExcelFontMap::ExcelFontMap() : m_strTextStyle(_T("*")) {}

ExcelFontMap::ExcelFontMap(LPCTSTR pszExcelFont, LPCTSTR pszFontStyle, LPCTSTR pszTextStyle, LPCTSTR pszLayer)
    : m_strExcelFont(pszExcelFont), m_strFontStyle(pszFontStyle), m_strTextStyle(pszTextStyle), m_strLayer(pszLayer) {}

// CObject cannot be copied, so the base is default-constructed and the strings are copied one by
// one. A new field has to be added here and in operator=.
ExcelFontMap::ExcelFontMap(const ExcelFontMap& src)
    : CObject(),
      m_strExcelFont(src.m_strExcelFont),
      m_strFontStyle(src.m_strFontStyle),
      m_strTextStyle(src.m_strTextStyle),
      m_strLayer(src.m_strLayer) {}

ExcelFontMap& ExcelFontMap::operator=(const ExcelFontMap& src) {
  if (this != &src) {
    m_strExcelFont = src.m_strExcelFont;
    m_strFontStyle = src.m_strFontStyle;
    m_strTextStyle = src.m_strTextStyle;
    m_strLayer = src.m_strLayer;
  }
  return *this;
}

bool ExcelFontMap::Matches(LPCTSTR pszExcelFont, LPCTSTR pszFontStyle) const {
  return m_strExcelFont.CompareNoCase(pszExcelFont) == 0 && m_strFontStyle.CompareNoCase(pszFontStyle) == 0;
}
