// A font map: entries in insertion order, one per spreadsheet font and font
// style. Every table carries one; one global map lives in the option store.
#pragma once
#include "ExcelFontMap.h"

#include <afxtempl.h>

class ExcelFontMapArray : public CArray<ExcelFontMap, const ExcelFontMap&> {
 public:
  ExcelFontMapArray() = default;
  ExcelFontMapArray(const ExcelFontMapArray& src);
  ExcelFontMapArray& operator=(const ExcelFontMapArray& src);

  // "Bold Italic", "Bold", "Italic" or "Regular".
  static CString StyleName(BOOL bBold, BOOL bItalic);

  // Index of the entry with this font and style, or -1.
  INT_PTR IndexOf(LPCTSTR pszExcelFont, LPCTSTR pszFontStyle) const;
  // An unmapped entry for the font unless the pair is present.
  void AddFont(LPCTSTR pszExcelFont, BOOL bBold, BOOL bItalic);
  // A complete entry unless the pair is present; the index of the entry.
  INT_PTR AddFontMap(LPCTSTR pszExcelFont, LPCTSTR pszFontStyle, LPCTSTR pszTextStyle, LPCTSTR pszLayer);
  // Maps the entry of this font and style to the text style; false, with nothing
  // changed, when the pair is not in the map.
  bool SetTextStyle(LPCTSTR pszExcelFont, LPCTSTR pszFontStyle, LPCTSTR pszTextStyle);

  // The mapped text style ("*" when the pair is missing); the layer is replaced
  // only by a non-empty mapped layer.
  void GetTextStyle(LPCTSTR pszExcelFont, BOOL bBold, BOOL bItalic, CString& strTextStyle, CString& strLayer) const;
  void GetTextStyle(LPCTSTR pszExcelFont, LPCTSTR pszFontStyle, CString& strTextStyle, CString& strLayer) const;

  // Takes text styles and layers from the global map; entries that stay
  // unmapped get the default style.
  void ApplyFrom(const ExcelFontMapArray& globalMap, LPCTSTR pszDefaultStyle);

  // The global map below the FontMap key of the current user.
  void LoadFromRegistry();
  void SaveToRegistry() const;

  // The archive image: version, count, four strings per entry (three in
  // version 1). A damaged or truncated image throws CArchiveException and
  // leaves the map as it was.
  void Serialize(CArchive& ar) override;

  static constexpr int kArchiveVersion = 2;
};
