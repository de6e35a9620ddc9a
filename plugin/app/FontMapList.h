// What the two font map dialogs share: the list's columns, filling it from a map and
// reading it back, the "*Not Found*" marker, entries written into the global map, and
// loading and saving font map files with their messages.
#pragma once
#include <ExcelFontMapArray.h>
#include <afxcmn.h>
#include <afxwin.h>

class FontMapList {
 public:
  virtual ~FontMapList();

  // Marks a text style that the drawing does not have.
  static constexpr LPCTSTR kNotFound = _T("*Not Found*");

  // The four columns (titles from the string table) and the list's styles.
  static void AddColumns(CListCtrl& list);
  // One row per entry: font, font style, text style, layer.
  static void AddRow(CListCtrl& list, const ExcelFontMap& entry, const CString& strShownStyle);
  // One entry per row, the marker taken off the text style.
  static void ReadBack(const CListCtrl& list, ExcelFontMapArray& fontMap);
  // The text style without the marker in front (removed once, only from a longer text).
  static CString WithoutMarker(const CString& strStyle);
  // The style as shown: with the marker when no entry of the combo box begins with it.
  static CString Shown(const CComboBox& styles, const CString& strStyle);

  // Writes one entry of the global map when font, font style and text style are given.
  static void WriteGlobalEntry(LPCTSTR pszFont, LPCTSTR pszFontStyle, LPCTSTR pszTextStyle, LPCTSTR pszLayer);

  // Asks for a font map file and loads it; false when nothing was loaded (cancelled,
  // not a font map file, or a file error, each reported as the user expects). Entries
  // that Add would refuse are left out, with one "Invalid font name." box.
  static bool LoadFromFile(CWnd* pOwner, ExcelFontMapArray& fontMap);
  // Asks for a file name and saves the map; nothing for an empty map.
  static void SaveToFile(CWnd* pOwner, const ExcelFontMapArray& fontMap);

  // Fills the layer combo box with the working database's layers and widens it.
  static void FillLayers(CComboBox& layers);
  // Selects the line weight in the combo box (the first entry that has it).
  static void SelectLineWeight(CComboBox& weights, int nLineWeight);
};
