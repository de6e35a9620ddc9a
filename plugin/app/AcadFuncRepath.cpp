// Repath from the command line: the tables linked to one workbook (and worksheet) are
// pointed at another and updated from it.
#include <acedads.h>
#include <acutads.h>
#include <dbents.h>

#include "AcadFunc.h"
#include "CExcelSession.h"
#include "CSelectionSet.h"
#include "ExcelUtilsDispatch.h"
#include "GMUtiAcadLink.h"
#include "UtiFunc.h"
#include "xlslinkinfo.h"

#include <algorithm>

using namespace excelutils;

namespace {

// One answer, trimmed of blanks and tabs; false when the user did not answer.
bool AskPath(LPCTSTR pszPrompt, CString& strAnswer) {
  ACHAR szAnswer[261] = {};
  if (acedGetString(1, pszPrompt, szAnswer) != RTNORM) return false;
  strAnswer = szAnswer;
  strAnswer.Trim(_T(" \t"));
  return true;
}

// A table whose link the repath changes: its reference and block.
struct CRepathTarget {
  AcDbObjectId referenceId;
  AcDbObjectId blockId;
  bool bSheetMatches = false;
};

// The tables linked to the old path; bAnyTable tells whether the drawing holds any
// block reference or table at all.
std::vector<CRepathTarget> FindTargets(const CString& strOldPath, const CString& strOldSheet, bool& bAnyTable) {
  std::vector<CRepathTarget> targets;
  CSelectionSet selection;
  bAnyTable = selection.SelectTables(_T("X")) == RTNORM;
  if (!bAnyTable) return targets;
  try {
    const Adesk::Int32 nLength = selection.Length();
    for (Adesk::Int32 i = 0; i < nLength; ++i) {
      CRepathTarget target;
      target.referenceId = selection.IdAt(i, __LINE__);
      if (target.referenceId.isNull()) continue;
      AcDbBlockReference* pReference = nullptr;
      const Acad::ErrorStatus es = acdbOpenObject(pReference, target.referenceId, AcDb::kForRead);
      if (es != Acad::eOk) {
        CUtiFunc::PrintArxError(es, _T("AcadFunc"), __LINE__);
        continue;
      }
      target.blockId = pReference->blockTableRecord();
      pReference->close();
      UpgradeLegacyTableById(target.blockId);
      xlslinkinfo link;
      if (!HasLinkMarkerById(target.blockId) || !ReadTableLinkById(target.blockId, link) ||
          CUtiFunc::IsEmbeddedPath(link.WorkbookPath) || !IsSameWorkbookPath(link.WorkbookPath, strOldPath))
        continue;
      target.bSheetMatches = !strOldSheet.IsEmpty() && link.Worksheet.CompareNoCase(strOldSheet) == 0;
      targets.push_back(target);
    }
  } catch (...) {
    acutPrintf(_T("\nUnknown fatal error raised in Repath_CL."));
  }
  return targets;
}

// Opens the new workbook in the command's Excel, as the update will, and looks for the
// worksheet (when one is named); false with its one line when Excel cannot open the file
// or the workbook lacks the sheet: then no link may change.
bool CheckNewWorkbook(CExcelSession& excel, const CString& strPath, const CString& strResolved,
                      const CString& strSheet) {
  COleDispatchDriver workbook;
  try {
    workbook = OpenWorkbookFile(excel.workbooks, strResolved, COleVariant(0L), Missing());
    excel.Remember(workbook);
  } catch (CException* e) {
    acutPrintf(_T("\nCannot open %s: %s. No link is changed.\n"), static_cast<LPCTSTR>(strPath),
               static_cast<LPCTSTR>(DescribeException(e)));
    e->Delete();
    return false;
  }
  bool bHas = true;
  try {
    const CString strName = GetText(workbook, kName);
    if (!strSheet.IsEmpty()) {
      COleDispatchDriver sheets;
      GetObject(workbook, kWorksheets, sheets);
      COleDispatchDriver sheet;
      bHas = FindByName(sheets, strSheet, sheet);
    }
    static const BYTE params[] = VTS_VARIANT;
    COleVariant save(static_cast<short>(0), VT_BOOL);
    workbook.InvokeHelper(kClose, DISPATCH_METHOD, VT_EMPTY, nullptr, params, &save);
    excel.Forget(strName);
  } catch (CException* e) {
    e->Delete();  // the session's end closes it
  }
  if (!bHas)
    acutPrintf(_T("\nCannot find %s[%s]. No link is changed.\n"), static_cast<LPCTSTR>(strPath),
               static_cast<LPCTSTR>(strSheet));
  return bHas;
}

}  // namespace

void Repath_CL() {
  CString strOldPath, strOldSheet, strNewPath, strNewSheet;
  if (!AskPath(_T("\nOld workbook path: "), strOldPath) || strOldPath.IsEmpty()) return;
  if (!AskPath(_T("\nOld worksheet: "), strOldSheet)) return;
  if (!AskPath(_T("\nNew workbook path: "), strNewPath) || strNewPath.IsEmpty()) return;
  if (!strOldSheet.IsEmpty()) {
    if (!AskPath(_T("\nNew worksheet: "), strNewSheet)) return;
    if (strNewSheet.IsEmpty()) {
      acutPrintf(_T("\nThe new worksheet can't be empty."));
      return;
    }
  }
  // Nothing keeps the old links: a new path that names no workbook changes nothing.
  const CString strNewResolved = ResolveWorkbookPath(strNewPath);
  if (!IsWorkbookFile(strNewResolved)) {
    acutPrintf(_T("\nCan't find %s. No link is changed."), static_cast<LPCTSTR>(strNewPath));
    return;
  }
  bool bAnyTable = false;
  const std::vector<CRepathTarget> targets = FindTargets(strOldPath, strOldSheet, bAnyTable);
  if (!bAnyTable) return;

  std::vector<AcDbObjectId> references;
  auto relink = [&](CExcelSession& excel) {
    if (targets.empty()) return;
    // Every time, before any link changes: a file that exists is not yet a workbook.
    const bool bSheetUsed = std::any_of(targets.begin(), targets.end(), [](const CRepathTarget& t) { return t.bSheetMatches; });
    if (!CheckNewWorkbook(excel, strNewPath, strNewResolved, bSheetUsed ? strNewSheet : CString())) return;
    for (const CRepathTarget& target : targets) {
      AcDbObject* pBlock = nullptr;
      const Acad::ErrorStatus es = acdbOpenObject(pBlock, target.blockId, AcDb::kForWrite);
      if (es != Acad::eOk) {
        CUtiFunc::PrintArxError(es, _T("AcadFunc"), __LINE__);
        continue;
      }
      bool bWritten = CUtiFunc::SetXDataString(pBlock, kLinkPathApp, strNewPath);
      if (target.bSheetMatches) bWritten = CUtiFunc::SetXDataString(pBlock, kLinkWorksheetApp, strNewSheet) && bWritten;
      pBlock->close();
      if (!bWritten) {
        acutPrintf(_T("\nThe link of a table could not be changed."));
        continue;
      }
      references.push_back(target.referenceId);
      acutPrintf(_T("\nChange %s:%s to %s:%s successfully."), static_cast<LPCTSTR>(strOldPath),
                 static_cast<LPCTSTR>(strOldSheet), static_cast<LPCTSTR>(strNewPath), static_cast<LPCTSTR>(strNewSheet));
    }
  };
  UpdateLinkedReferences(references, true, relink);
}
