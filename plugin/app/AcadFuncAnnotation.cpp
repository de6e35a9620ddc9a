// Annotation links: one worksheet cell's displayed text in one single-line text of the
// drawing. The create command takes the cell from the user's running Excel; the update
// refreshes the selected texts from their workbooks in a hidden Excel of its own.
#include <aced.h>
#include <acedads.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbsymtb.h>
#include <rxmfcapi.h>
#include <shlwapi.h>

#include "AcadFunc.h"
#include "AnnotationText.h"
#include "CCreateAnnotationDialog.h"
#include "CExcelSession.h"
#include "CResourceHandleScope.h"
#include "CSelectionSet.h"
#include "DrawingFolder.h"
#include "ExcelUtils.h"
#include "ExcelUtilsDispatch.h"
#include "GMUtiAcadBuild.h"
#include "GMUtiAcadLink.h"
#include "GridmereProduct.h"
#include "UtiFunc.h"
#include "xlslinkinfo.h"

#include <comdef.h>

#include <algorithm>
#include <vector>

using namespace excelutils;

namespace {

const WCHAR* const kPreparing = _T("\nPreparing for annotation update...\n");
constexpr double kPi = 3.1415926535897922;

void Warn(LPCTSTR pszText) { MessageBoxW(adsw_acadMainWnd(), pszText, kMessageCaption, MB_OK | MB_ICONWARNING); }

// A text opened for writing, closed when the scope ends on every way out.
class COpenText {
 public:
  explicit COpenText(AcDbObjectId id) {
    AcDbEntity* pEntity = nullptr;
    if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForWrite) != Acad::eOk) return;
    m_pText = AcDbText::cast(pEntity);
    if (!m_pText) pEntity->close();
  }
  ~COpenText() {
    if (m_pText) m_pText->close();
  }
  COpenText(const COpenText&) = delete;
  COpenText& operator=(const COpenText&) = delete;
  AcDbText* operator->() const { return m_pText; }
  explicit operator bool() const { return m_pText != nullptr; }
  AcDbText* get() const { return m_pText; }

 private:
  AcDbText* m_pText = nullptr;
};

// The existing text the user picks: its id, or the null id when the user ends.
AcDbObjectId PickText() {
  for (;;) {
    ads_name entityName;
    ads_point pick;
    const int nResult = acedEntSel(_T("\nSelect an annotation object:"), entityName, pick);
    if (nResult == RTNONE) continue;
    if (nResult != RTNORM) return AcDbObjectId::kNull;
    AcDbObjectId id;
    if (acdbGetObjectId(id, entityName) != Acad::eOk) continue;
    AcDbEntity* pEntity = nullptr;
    if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead) != Acad::eOk) continue;
    const bool bText = AcDbText::cast(pEntity) != nullptr;
    pEntity->close();
    if (bText) return id;
  }
}

void LinkExistingText(const CString& strText, const xlslinkinfo& link) {
  const AcDbObjectId id = PickText();
  if (id.isNull()) return;
  COpenText text(id);
  if (!text) return;
  text->setTextString(strText);
  if (!WriteTableLink(text.get(), link)) acutPrintf(_T("\nThe link of the text to its workbook could not be written."));
}

void CreateLinkedText(const CCreateAnnotationDialog& dlg, const xlslinkinfo& link) {
  auto* pText = new AcDbText(AcGePoint3d(0, 0, 0), dlg.m_strTextContent, AcDbObjectId::kNull, dlg.m_dHeight,
                             dlg.m_dRotation * kPi / 180);
  SetAnnotationJustification(pText, dlg.m_nJustification);
  if (!pText->isDefaultAlignment()) pText->setAlignmentPoint(AcGePoint3d(0, 0, 0));
  AcDbTextStyleTable* pStyles = nullptr;
  if (acdbHostApplicationServices()->workingDatabase()->getTextStyleTable(pStyles, AcDb::kForRead) == Acad::eOk) {
    AcDbObjectId styleId;
    if (pStyles->getAt(dlg.m_strTextStyle, styleId) == Acad::eOk) pText->setTextStyle(styleId);
    pStyles->close();
  }
  const AcDbObjectId id = CUtiFunc::AppendEntity(pText);
  if (id.isNull()) {
    delete pText;
    return;
  }
  {
    COpenText text(id);
    if (!text || !WriteTableLink(text.get(), link))
      acutPrintf(_T("\nThe link of the text to its workbook could not be written."));
  }
  ads_name entityName;
  const ads_point base = {0, 0, 0};
  if (acdbGetAdsName(entityName, id) != Acad::eOk ||
      DragEntity(entityName, _T("\nSpecify insertion point: "), base) != RTNORM)
    CUtiFunc::EraseObject(id);
}

// Whether the text's link is to be refreshed: a readable link to a workbook file that
// exists and changed since the link date (or whose time cannot be read). Prints why not.
bool NeedsUpdate(AcDbObjectId id) {
  xlslinkinfo link;
  if (!ReadTableLinkById(id, link) || CUtiFunc::IsEmbeddedPath(link.WorkbookPath)) {
    acutPrintf(_T("Embedded Gridmere. Skip.\n"));
    return false;
  }
  const CString strPath = ResolveRelativePath(GetDrawingFileName(), link.WorkbookPath);
  if (!PathFileExistsW(strPath)) {
    acutPrintf(_T("Cannot find %s.\n"), static_cast<LPCTSTR>(link.WorkbookPath));
    return false;
  }
  const COleDateTime fileTime = GetFileWriteTime(strPath);
  if (fileTime.GetStatus() != COleDateTime::null && IsSameLinkDate(link.LinkDate, fileTime)) {
    acutPrintf(_T("\nThis annotation link is up to date. Bypass file %s.\n"), static_cast<LPCTSTR>(link.WorkbookPath));
    return false;
  }
  return true;
}

// The open workbook of that full name, else the file opened in Excel.
COleDispatchDriver FindOrOpenWorkbook(CExcelSession& excel, const CString& strPath) {
  const long nCount = GetCount(excel.workbooks);
  for (long i = 1; i <= nCount; ++i) {
    COleDispatchDriver workbook;
    GetItem(excel.workbooks, i, workbook);
    if (GetText(workbook, kFullName).CompareNoCase(strPath) == 0) return workbook;
  }
  COleDispatchDriver workbook = OpenWorkbookFile(excel.workbooks, strPath, Missing(), Missing());
  excel.Remember(workbook);
  return workbook;
}

// Refreshes one text from its cell. The new string and the workbook's file time are
// written together, so a text that could not be refreshed keeps its old date and the
// next update tries it again.
void UpdateOneText(CExcelSession& excel, AcDbObjectId id) {
  COpenText text(id);
  if (!text) return;
  xlslinkinfo link;
  if (!ReadTableLink(text.get(), link) || CUtiFunc::IsEmbeddedPath(link.WorkbookPath) || link.Worksheet.IsEmpty() ||
      link.Range.IsEmpty())
    return;
  const CString strPath = ResolveRelativePath(GetDrawingFileName(), link.WorkbookPath);
  try {
    COleDispatchDriver workbook = FindOrOpenWorkbook(excel, strPath);
    COleDispatchDriver worksheets, worksheet, cell;
    GetObject(workbook, kWorksheets, worksheets);
    if (!FindByName(worksheets, link.Worksheet, worksheet)) {
      acutPrintf(_T("\nUnable to update. Cannot find %s[%s].\n"), static_cast<LPCTSTR>(strPath),
                 static_cast<LPCTSTR>(link.Worksheet));
      return;
    }
    GetRange(worksheet, link.Range, cell);
    const CString strText = EscapeAnnotationText(GetText(cell, kText));
    const COleDateTime fileTime = GetFileWriteTime(strPath);
    text->setTextString(strText);
    if (fileTime.GetStatus() == COleDateTime::valid)
      CUtiFunc::SetXDataString(text.get(), kLinkDateApp, fileTime.Format());
  } catch (CException* e) {
    // One workbook that does not open, or one cell that does not read, ends only its text.
    acutPrintf(_T("\nUnable to update %s[%s]%s: %s.\n"), static_cast<LPCTSTR>(strPath),
               static_cast<LPCTSTR>(link.Worksheet), static_cast<LPCTSTR>(link.Range),
               static_cast<LPCTSTR>(DescribeException(e)));
    e->Delete();
  } catch (const _com_error& error) {
    acutPrintf(_T("\nUnable to update %s[%s]%s: %X.\n"), static_cast<LPCTSTR>(strPath),
               static_cast<LPCTSTR>(link.Worksheet), static_cast<LPCTSTR>(link.Range),
               static_cast<unsigned>(error.Error()));
  }
}

}  // namespace

void CreateAnnotation() {
  // The user's own Excel: attached (made visible), never started, left running.
  if (!ExcelUtils::AttachActiveExcel(true, nullptr, 0, 0)) {
    Warn(_T("Failed to find an active Excel. Please launch Excel and open a workbook first."));
    return;
  }
  try {
    COleDispatchDriver workbooks;
    GetObject(ExcelUtils::m_excelApp, kWorkbooks, workbooks);
    if (GetCount(workbooks) == 0) {
      Warn(_T("Failed to find an active workbook. Please open a workbook first."));
      ExcelUtils::ReleaseExcel();
      return;
    }
    CResourceHandleScope resources;
    CCreateAnnotationDialog dlg(acedGetAcadFrame());
    dlg.m_excel = ExcelUtils::m_excelApp;
    if (dlg.DoModal() == IDOK) {
      xlslinkinfo link;
      link.WorkbookPath = dlg.m_strWorkbook;
      link.Worksheet = dlg.m_strWorksheet;
      link.Range = dlg.m_strActiveCell;
      COleDispatchDriver workbook;
      GetObject(ExcelUtils::m_excelApp, kActiveWorkbook, workbook);
      ExcelUtils::GetLastSaveTime(workbook, link.LinkDate);
      if (dlg.m_nLinkMode == 1)
        LinkExistingText(dlg.m_strTextContent, link);
      else
        CreateLinkedText(dlg, link);
    }
  } catch (CException* e) {
    e->ReportError();
    e->Delete();
  }
  ExcelUtils::ReleaseExcel();
}

std::vector<AcDbObjectId> FilterAnnotationsForUpdate(const CSelectionSet& selection) {
  std::vector<AcDbObjectId> texts;
  for (Adesk::Int32 i = selection.Length() - 1; i >= 0; --i) {
    const AcDbObjectId id = selection.IdAt(i, __LINE__);
    if (!id.isNull() && NeedsUpdate(id)) texts.push_back(id);
  }
  std::reverse(texts.begin(), texts.end());
  return texts;
}

void UpdateAnnotation(const ACHAR* pszMode) {
  CSelectionSet selection;
  resbuf* pFilter = NewAnnotationTextFilter();
  const int nResult = selection.Select(pszMode, pFilter);
  acutRelRb(pFilter);
  if (nResult != RTNORM || selection.Length() == 0) return;
  const std::vector<AcDbObjectId> texts = FilterAnnotationsForUpdate(selection);
  selection.Free();
  if (texts.empty()) return;

  acutPrintf(kPreparing);
  CExcelSession excel;
  try {
    SCODE sc = S_OK;
    if (!excel.Start(false, sc)) {
      ShowStartFailure(sc, true, _T("Unknow error"));
      return;
    }
    acedSetStatusBarProgressMeter(kPreparing, 0, static_cast<int>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) {
      acedSetStatusBarProgressMeterPos(static_cast<int>(i));
      UpdateOneText(excel, texts[i]);
    }
  } catch (CException* e) {
    e->ReportError();
    e->Delete();
  } catch (const _com_error&) {
  }
  excel.CloseAndQuit();
  acedRestoreStatusBar();
}
