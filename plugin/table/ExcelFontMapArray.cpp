/*
 * Keeps the mapping from spreadsheet fonts to drawing text styles and moves it between memory, the
 * registry and an archive. Fonts enter unmapped, with "*" as text style, and ApplyFrom later fills
 * them from a global map or a default style. The bold and italic flags are turned into a style
 * name first, since lookups compare font and style names. Both load paths empty the map before
 * they add entries, so nothing is merged with earlier content.
 */
#include "ExcelFontMapArray.h"

#include "GridmereKeys.h"

#include <CRegistry.h>

#include <algorithm>
#include <utility>

// CArray has no usable copy constructor, so the base starts empty and Copy assigns the elements
// one by one.
ExcelFontMapArray::ExcelFontMapArray(const ExcelFontMapArray& src) : CArray() { Copy(src); }

ExcelFontMapArray& ExcelFontMapArray::operator=(const ExcelFontMapArray& src) {
  Copy(src);
  return *this;
}

CString ExcelFontMapArray::StyleName(BOOL bBold, BOOL bItalic) {
  if (bBold && bItalic) return _T("Bold Italic");
  if (bBold) return _T("Bold");
  if (bItalic) return _T("Italic");
  return _T("Regular");
}

INT_PTR ExcelFontMapArray::IndexOf(LPCTSTR pszExcelFont, LPCTSTR pszFontStyle) const {
  // From both ends at once: lookups of the fonts added last end early.
  for (INT_PTR i = 0, j = GetSize() - 1; j >= i; ++i, --j) {
    // With five entries the pairs tested are 0 and 4, 1 and 3, then 2 with itself. In an empty map
    // j starts at -1 and the loop never runs.
    if (GetAt(i).Matches(pszExcelFont, pszFontStyle)) return i;
    if (GetAt(j).Matches(pszExcelFont, pszFontStyle)) return j;
  }
  return -1;
}

void ExcelFontMapArray::AddFont(LPCTSTR pszExcelFont, BOOL bBold, BOOL bItalic) {
  AddFontMap(pszExcelFont, StyleName(bBold, bItalic), _T("*"), _T(""));
}

INT_PTR ExcelFontMapArray::AddFontMap(LPCTSTR pszExcelFont, LPCTSTR pszFontStyle, LPCTSTR pszTextStyle,
                                      LPCTSTR pszLayer) {
  INT_PTR index = IndexOf(pszExcelFont, pszFontStyle);
  // The entry found keeps its own text style and layer, and those passed in are dropped; changing
  // a mapping takes SetTextStyle.
  if (index >= 0) return index;
  return Add(ExcelFontMap(pszExcelFont, pszFontStyle, pszTextStyle, pszLayer));
}

bool ExcelFontMapArray::SetTextStyle(LPCTSTR pszExcelFont, LPCTSTR pszFontStyle, LPCTSTR pszTextStyle) {
  const INT_PTR index = IndexOf(pszExcelFont, pszFontStyle);
  if (index < 0) return false;
  ElementAt(index).SetTextStyle(pszTextStyle);
  return true;
}

void ExcelFontMapArray::GetTextStyle(LPCTSTR pszExcelFont, BOOL bBold, BOOL bItalic, CString& strTextStyle,
                                     CString& strLayer) const {
  GetTextStyle(pszExcelFont, StyleName(bBold, bItalic), strTextStyle, strLayer);
}

void ExcelFontMapArray::GetTextStyle(LPCTSTR pszExcelFont, LPCTSTR pszFontStyle, CString& strTextStyle,
                                     CString& strLayer) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const ExcelFontMap& entry = GetAt(i);
    if (!entry.Matches(pszExcelFont, pszFontStyle)) continue;
    strTextStyle = entry.GetTextStyle();
    // An entry without a layer leaves the caller's value alone, so the caller can preset a
    // fallback in strLayer.
    if (!entry.GetLayer().IsEmpty()) strLayer = entry.GetLayer();
    return;
  }
  strTextStyle = _T("*");
}

void ExcelFontMapArray::ApplyFrom(const ExcelFontMapArray& globalMap, LPCTSTR pszDefaultStyle) {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    ExcelFontMap& entry = ElementAt(i);
    CString strCandidate = _T("*");
    CString strLayer = entry.GetLayer();
    // strLayer goes in holding the entry's own layer, so it survives when the global map has no
    // layer for this font.
    globalMap.GetTextStyle(entry.GetExcelFont(), entry.GetFontStyle(), strCandidate, strLayer);
    entry.SetLayer(strLayer);
    // A real global mapping wins over the entry's own. Without one, an entry that is already
    // mapped keeps its style, and only "*" or an empty style gives way to the default.
    if (!strCandidate.IsEmpty() && strCandidate != _T("*"))
      entry.SetTextStyle(strCandidate);
    else if (entry.GetTextStyle() == _T("*") || entry.GetTextStyle().IsEmpty())
      entry.SetTextStyle(pszDefaultStyle);
  }
}

void ExcelFontMapArray::LoadFromRegistry() {
  RemoveAll();
  CString strPath;
  strPath.Format(_T("Software\\%s\\%s"), kGridmereCompany, kFontMapKey);
  CStringArray names, data;
  CRegistry::Enumerate(HKEY_CURRENT_USER, strPath, FALSE, names, data);
  // The two arrays are read in parallel, so the shorter one sets the limit.
  const INT_PTR count = std::min(names.GetSize(), data.GetSize());
  for (INT_PTR i = 0; i < count; ++i) {
    const CString& strName = names[i];
    const CString& strData = data[i];
    // The value name holds font and style: "Arial*Bold" splits at 5 into "Arial" and "Bold". A
    // name without a star is no map entry and is skipped.
    const int star = strName.Find(_T('*'));
    if (star < 0) continue;
    CString strFont = strName.Left(star);
    CString strStyle = strName.Mid(star + 1);
    CString strTextStyle = strData;
    CString strLayer;
    // A colon in the first place belongs to the style name.
    const int colon = strData.Find(_T(':'), 1);
    // "Notes:Text" gives text style "Notes" and layer "Text"; without a colon the whole data is
    // the text style and the layer stays empty.
    if (colon > 0) {
      strTextStyle = strData.Left(colon);
      strLayer = strData.Mid(colon + 1);
    }
    if (strFont.IsEmpty() || strStyle.IsEmpty() || strTextStyle.IsEmpty()) continue;
    Add(ExcelFontMap(strFont, strStyle, strTextStyle, strLayer));
  }
}

void ExcelFontMapArray::SaveToRegistry() const {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const ExcelFontMap& entry = GetAt(i);
    // These are the same three parts that LoadFromRegistry requires, so an entry it would skip is
    // not written.
    if (entry.GetExcelFont().IsEmpty() || entry.GetFontStyle().IsEmpty() || entry.GetTextStyle().IsEmpty())
      continue;
    CString strName, strData;
    strName.Format(_T("%s*%s"), entry.GetExcelFont(), entry.GetFontStyle());
    // The colon is written only together with a layer, which lets loading tell the two forms
    // apart.
    if (entry.GetLayer().IsEmpty())
      strData = entry.GetTextStyle();
    else
      strData.Format(_T("%s%s%s"), entry.GetTextStyle(), _T(":"), entry.GetLayer());
    CRegistry::SetString(kFontMapKey, strName, strData);
  }
}

void ExcelFontMapArray::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Storing always uses the current version, so four strings follow per entry, in the order in
    // which the loading branch reads them.
    ar << kArchiveVersion << static_cast<int>(GetSize());
    for (INT_PTR i = 0; i < GetSize(); ++i) {
      const ExcelFontMap& entry = GetAt(i);
      ar << entry.GetExcelFont() << entry.GetFontStyle() << entry.GetTextStyle() << entry.GetLayer();
    }
    return;
  }
  // The image comes from drawing data or a file: its version and count are checked,
  // and a count that the bytes left cannot hold is refused before the map changes.
  int version = 0, count = 0;
  ar >> version >> count;
  if (version < 1 || version > kArchiveVersion) AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName);
  if (count < 0) AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
  const int strings = version > 1 ? 4 : 3;
  // Each string takes at least its one length byte.
  ar.EnsureAvailable(static_cast<ULONGLONG>(count), static_cast<ULONGLONG>(strings));
  // An image that ends among the entries keeps those read whole; the caller gets
  // the end-of-file exception.
  RemoveAll();
  for (INT_PTR i = 0; i < count; ++i) {
    CString strFont, strStyle, strTextStyle, strLayer;
    ar >> strFont >> strStyle >> strTextStyle;
    // Version 1 images carry no layer; it stays empty for their entries.
    if (strings == 4) ar >> strLayer;
    Add(ExcelFontMap(strFont, strStyle, strTextStyle, strLayer));
  }
}
