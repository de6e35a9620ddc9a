// One font map entry: a spreadsheet font in one font style and the text style
// (and optionally the layer) that stands for it in the drawing.
#pragma once
#include <afx.h>

class ExcelFontMap : public CObject {
 public:
  ExcelFontMap();
  ExcelFontMap(LPCTSTR pszExcelFont, LPCTSTR pszFontStyle, LPCTSTR pszTextStyle, LPCTSTR pszLayer);
  ExcelFontMap(const ExcelFontMap& src);
  ExcelFontMap& operator=(const ExcelFontMap& src);

  // Font name and font style compared without regard to case.
  bool Matches(LPCTSTR pszExcelFont, LPCTSTR pszFontStyle) const;

  const CString& GetExcelFont() const { return m_strExcelFont; }
  const CString& GetFontStyle() const { return m_strFontStyle; }
  const CString& GetTextStyle() const { return m_strTextStyle; }
  const CString& GetLayer() const { return m_strLayer; }
  void SetExcelFont(LPCTSTR psz) { m_strExcelFont = psz; }
  void SetFontStyle(LPCTSTR psz) { m_strFontStyle = psz; }
  void SetTextStyle(LPCTSTR psz) { m_strTextStyle = psz; }
  void SetLayer(LPCTSTR psz) { m_strLayer = psz; }

 private:
  CString m_strExcelFont;
  // "Regular", "Bold", "Italic" or "Bold Italic".
  CString m_strFontStyle;
  // "*" while the font is not mapped.
  CString m_strTextStyle;
  // Empty: the texts keep the table's text layer.
  CString m_strLayer;
};
