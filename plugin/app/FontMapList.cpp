/*
 * Moves font map entries between a list control, a map, the registry and font map files, and fills
 * the combo boxes used beside the list. Rows and entries share one column order: font, font style,
 * text style, layer. The not-found marker belongs to the display only: Shown puts it in front of a
 * style, and ReadBack takes it off through WithoutMarker.
 */
#include "FontMapList.h"

#include <CRegistry.h>
#include <GridmereKeys.h>
#include <UtiFunc.h>
#include <acui.h>
#include <afxdlgs.h>
#include <dbapserv.h>
#include <dbsymtb.h>

#include "../res/resource.h"
#include "FontMapFile.h"
#include "GridmereProduct.h"

namespace {

constexpr LPCTSTR kFileFilter = _T("Font Map Files (*.gfm)|*.gfm|All Files (*.*)|*.*||");
// The length of kNotFound, "*Not Found*"; the two must change together, or WithoutMarker compares
// and cuts at the wrong place.
constexpr int kMarkerLength = 11;

// The "*" is kept out because WriteGlobalEntry joins font and font style with it.
bool IsValidName(const CString& strName) { return !strName.IsEmpty() && strName.Find(_T('*')) < 0; }

}  // namespace

FontMapList::~FontMapList() = default;

void FontMapList::AddColumns(CListCtrl& list) {
  const struct {
    UINT nTitle;
    int nWidth;
  } columns[] = {{IDS_FONT_IN_EXCEL, 100}, {IDS_FONT_STYLE, 80}, {IDS_TEXT_STYLE_IN_CAD, 120}, {IDS_TEXT_LAYER, 220}};
  for (int i = 0; i < 4; ++i) {
    CString strTitle;
    strTitle.LoadString(columns[i].nTitle);
    list.InsertColumn(i, strTitle, LVCFMT_LEFT, columns[i].nWidth);
  }
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
}

void FontMapList::AddRow(CListCtrl& list, const ExcelFontMap& entry, const CString& strShownStyle) {
  const int nRow = list.InsertItem(list.GetItemCount(), entry.GetExcelFont());
  list.SetItemText(nRow, 1, entry.GetFontStyle());
  list.SetItemText(nRow, 2, strShownStyle);
  list.SetItemText(nRow, 3, entry.GetLayer());
}

CString FontMapList::WithoutMarker(const CString& strStyle) {
  // "*Not Found*Arial" gives "Arial". A text that is the marker alone is returned whole, since
  // cutting it would leave an empty style.
  if (strStyle.GetLength() > kMarkerLength && strStyle.Left(kMarkerLength).CompareNoCase(kNotFound) == 0)
    return strStyle.Mid(kMarkerLength);
  return strStyle;
}

// The column numbers must match those AddRow writes; whatever the map held before is dropped.
void FontMapList::ReadBack(const CListCtrl& list, ExcelFontMapArray& fontMap) {
  fontMap.RemoveAll();
  for (int i = 0; i < list.GetItemCount(); ++i)
    fontMap.Add(ExcelFontMap(list.GetItemText(i, 0), list.GetItemText(i, 1), WithoutMarker(list.GetItemText(i, 2)),
                             list.GetItemText(i, 3)));
}

CString FontMapList::Shown(const CComboBox& styles, const CString& strStyle) {
  if (styles.FindString(-1, strStyle) != CB_ERR) return strStyle;
  return CString(kNotFound) + strStyle;
}

// Font "Arial" with style "Bold", text style "Standard" and layer "Text" is stored under the name
// "Arial*Bold" as "Standard:Text"; without a layer the data is just "Standard".
void FontMapList::WriteGlobalEntry(LPCTSTR pszFont, LPCTSTR pszFontStyle, LPCTSTR pszTextStyle, LPCTSTR pszLayer) {
  if (!pszFont || !*pszFont || !pszFontStyle || !*pszFontStyle || !pszTextStyle || !*pszTextStyle) return;
  CString strName, strData;
  strName.Format(_T("%s*%s"), pszFont, pszFontStyle);
  if (pszLayer && *pszLayer)
    strData.Format(_T("%s%s%s"), pszTextStyle, _T(":"), pszLayer);
  else
    strData = pszTextStyle;
  CRegistry::SetString(kFontMapKey, strName, strData);
}

bool FontMapList::LoadFromFile(CWnd* pOwner, ExcelFontMapArray& fontMap) {
  fontMap.RemoveAll();
  CFileDialog dlg(TRUE, _T("gfm"), nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFileFilter, pOwner);
  if (dlg.DoModal() != IDOK) return false;
  const HWND hOwner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
  try {
    if (LoadFontMapFile(dlg.GetPathName(), fontMap) == FontMapFileStatus::kLoaded) {
      // The entries Add would refuse are left out: a "*" in a name splits the entry's
      // name in the registry, and an empty field makes no entry there.
      bool bRefused = false;
      // Runs from the end, because RemoveAt moves the later entries down and a forward loop would
      // skip the one after each removal.
      for (INT_PTR i = fontMap.GetSize() - 1; i >= 0; --i) {
        const ExcelFontMap& entry = fontMap[i];
        if (!IsValidName(entry.GetExcelFont()) || !IsValidName(entry.GetFontStyle()) ||
            entry.GetTextStyle().IsEmpty()) {
          fontMap.RemoveAt(i);
          bRefused = true;
        }
      }
      if (bRefused) MessageBoxW(hOwner, _T("Invalid font name."), kMessageCaption, MB_OK);
      // Also reached when every entry was left out, so a caller can get true with an empty map.
      return true;
    }
    MessageBoxW(hOwner, _T("This is not a valid font map file."), kMessageCaption, MB_OK);
  } catch (CException* e) {
    // MFC throws its exceptions as pointers, so the handler must delete the object after reporting
    // it.
    e->ReportError();
    e->Delete();
  }
  return false;
}

void FontMapList::SaveToFile(CWnd* pOwner, const ExcelFontMapArray& fontMap) {
  if (fontMap.IsEmpty()) return;
  CFileDialog dlg(FALSE, _T("gfm"), _T("Untitled"), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFileFilter, pOwner);
  if (dlg.DoModal() != IDOK) return;
  try {
    SaveFontMapFile(dlg.GetPathName(), fontMap);
  } catch (CException* e) {
    e->ReportError();
    e->Delete();
  }
}

void FontMapList::FillLayers(CComboBox& layers) {
  AcDbLayerTable* pTable = nullptr;
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  if (pDb && pDb->getLayerTable(pTable, AcDb::kForRead) == Acad::eOk) {
    AcDbLayerTableIterator* pIterator = nullptr;
    if (pTable->newIterator(pIterator) == Acad::eOk) {
      for (; !pIterator->done(); pIterator->step()) {
        AcDbLayerTableRecord* pLayer = nullptr;
        if (pIterator->getRecord(pLayer, AcDb::kForRead) != Acad::eOk) continue;
        const ACHAR* pszName = nullptr;
        // The name points into the record's own data, so it is added to the combo box before the
        // record is closed.
        if (pLayer->getName(pszName) == Acad::eOk && pszName) layers.AddString(pszName);
        pLayer->close();
      }
      delete pIterator;
    }
    pTable->close();
  }
  CUtiFunc::FitComboDropWidth(&layers);
}

// Compares the item data, not the text shown; when no entry has the weight, the current selection
// stays.
void FontMapList::SelectLineWeight(CComboBox& weights, int nLineWeight) {
  for (int i = 0; i < weights.GetCount(); ++i) {
    if (static_cast<int>(weights.GetItemData(i)) == nLineWeight) {
      weights.SetCurSel(i);
      return;
    }
  }
}
