// The roads that read stored ranges without the user: the update of linked tables
// (by command and when a drawing opens), the command-line import and the switch of
// the automatic update.
#include <acedads.h>
#include <acutads.h>
#include <comdef.h>
#include <dbents.h>
#include <shlwapi.h>

#include "AcadFunc.h"
#include "CExcelSession.h"
#include "CSelectionSet.h"
#include "GMUtiAcadLink.h"
#include "GridmereKeys.h"
#include "OptionNames.h"
#include "GridmereSetup.h"
#include "GridmereState.h"
#include "UtiFunc.h"
#include "xlslinkinfo.h"

#include <algorithm>

namespace {

// The command-line and multiple imports' flag, back to 0 on every way out.
class CImportFlagScope {
 public:
  CImportFlagScope() { CGridmereState::ImportFlag = 1; }
  ~CImportFlagScope() { CGridmereState::ImportFlag = 0; }
  CImportFlagScope(const CImportFlagScope&) = delete;
  CImportFlagScope& operator=(const CImportFlagScope&) = delete;
};

// The images of the old block, unloaded while its table was read, come back whatever
// the update did: a failed update leaves the old block in use.
class CImagesReload {
 public:
  explicit CImagesReload(AcDbObjectId blockId) : m_blockId(blockId) {}
  ~CImagesReload() { SetBlockImagesLoaded(m_blockId, true); }
  CImagesReload(const CImagesReload&) = delete;
  CImagesReload& operator=(const CImagesReload&) = delete;

 private:
  AcDbObjectId m_blockId;
};

}  // namespace

AcDbObjectId LinkedBlockOf(AcDbObjectId referenceId, bool bUpgradeLegacy) {
  AcDbBlockReference* pReference = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(pReference, referenceId, AcDb::kForRead);
  if (es != Acad::eOk) {
    CUtiFunc::PrintArxError(es, _T("AcadFunc"), __LINE__);
    return AcDbObjectId::kNull;
  }
  const AcDbObjectId blockId = pReference->blockTableRecord();
  pReference->close();
  if (!blockId.isValid()) return AcDbObjectId::kNull;
  if (bUpgradeLegacy) UpgradeLegacyTableById(blockId);
  CString strWhy;
  switch (CheckLinkRecordById(blockId, strWhy)) {
    case LinkRecordState::kLinked:
      return blockId;
    case LinkRecordState::kDamaged: {
      xlslinkinfo link;
      ReadTableLinkById(blockId, link);
      acutPrintf(_T("\nThe %s is skipped: %s.\n"), static_cast<LPCTSTR>(DescribeLinkedTable(referenceId, link)),
                 static_cast<LPCTSTR>(strWhy));
      return AcDbObjectId::kNull;
    }
    case LinkRecordState::kNone:
      break;
  }
  return AcDbObjectId::kNull;
}

void UpdateLinkedReference(CExcelSession& excel, AcDbObjectId referenceId) {
  AcDbObjectId blockId;
  AcGePoint3d point;
  xlslinkinfo link;
  GridmereSetup setup;
  if (!ReadLinkedTable(referenceId, blockId, point, link, setup)) return;
  const CImagesReload reload(blockId);
  if (CUtiFunc::IsEmbeddedPath(link.WorkbookPath)) {
    acutPrintf(_T("\nEmbedded Gridmere. Skip."));
    return;
  }
  const AcDbObjectId newBlockId = SilentImport(excel, point, &link, &setup, false);
  if (newBlockId.isNull()) return;
  AcDbBlockReference* pReference = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(pReference, referenceId, AcDb::kForWrite);
  if (es == Acad::eOk) {
    es = pReference->setBlockTableRecord(newBlockId);
    pReference->close();
  }
  if (es != Acad::eOk) {
    CUtiFunc::PrintArxError(es, _T("AcadFunc"), __LINE__);
    return;
  }
  acutPrintf(_T("Done!...\n"));
}

void UpdateLinkedReferences(std::vector<AcDbObjectId>& references, bool bCommandLine,
                            const std::function<void(CExcelSession&)>& prepare) {
  acutPrintf(_T("\nPreparing for table update...\n"));
  CGridmereState::FuncState = CGridmereState::kUpdate;
  CExcelHandOver handOver;
  if (!handOver.Init(nullptr)) {
    if (bCommandLine) acutPrintf(_T("\nCan't initialize the environment."));
    return;
  }
  CExcelSession excel;
  try {
    SCODE sc = S_OK;
    if (!excel.Start(false, sc)) {
      ShowStartFailure(sc, !bCommandLine);
      return;
    }
    excel.OpenStartWorkbook(8);
    if (prepare) prepare(excel);
    for (const AcDbObjectId& referenceId : references) UpdateLinkedReference(excel, referenceId);
  } catch (CException* e) {
    if (!bCommandLine &&
        (e->IsKindOf(RUNTIME_CLASS(COleException)) || e->IsKindOf(RUNTIME_CLASS(COleDispatchException))))
      e->ReportError();
    else if (bCommandLine)
      acutPrintf(_T("\nUnknown fatal error raised when updating the tables."));
    e->Delete();
  } catch (const _com_error& error) {
    if (bCommandLine) acutPrintf(_T("\nError: %s"), static_cast<LPCTSTR>(error.ErrorMessage()));
  } catch (...) {
    if (bCommandLine) acutPrintf(_T("\nUnknown fatal error raised when updating the tables."));
  }
  excel.CloseAndQuit();
}

std::vector<AcDbObjectId> FilterTablesForUpdate(const CSelectionSet& selection, const ACHAR* pszMode) {
  std::vector<AcDbObjectId> references;
  const bool bSkipMissing = OptionNames::GetDword(OptionNames::kIgnoreBrokenLinks) != 0;
  const bool bCheckDate = pszMode && CString(pszMode).CompareNoCase(_T("X")) == 0;
  bool bStopAsking = false;
  for (Adesk::Int32 i = selection.Length() - 1; i >= 0; --i) {
    const AcDbObjectId referenceId = selection.IdAt(i, __LINE__);
    if (referenceId.isNull()) continue;
    const AcDbObjectId blockId = LinkedBlockOf(referenceId);
    if (!blockId.isNull() && !CheckLinkForUpdate(blockId, bCheckDate, bSkipMissing, bStopAsking))
      references.push_back(referenceId);
  }
  std::reverse(references.begin(), references.end());
  return references;
}

void UpdateTables(const ACHAR* pszMode) {
  std::vector<AcDbObjectId> references;
  {
    CSelectionSet selection;
    if (selection.SelectTables(pszMode) != RTNORM) return;
    references = FilterTablesForUpdate(selection, pszMode);
  }
  if (references.empty()) return;
  UpdateLinkedReferences(references, false);
}

namespace {

// The typed workbook path made absolute once, where the link finds it later: beside the
// drawing, in the host's support folders for a bare name, and for a drawing never saved
// in the folder the host was started in (its DWGPREFIX). The process's current folder is
// no base: Excel, once started, may move it.
CString ResolveTypedWorkbookPath(const CString& strTyped) {
  const CString strPath = ResolveWorkbookPath(strTyped);
  if (strPath.IsEmpty() || !PathIsRelativeW(strPath)) return strPath;
  resbuf rb{};
  if (acedGetVar(_T("DWGPREFIX"), &rb) != RTNORM || rb.restype != RTSTR) return strPath;
  const CString strFolder = rb.resval.rstring;
  acutDelString(rb.resval.rstring);
  WCHAR szJoined[MAX_PATH] = {};
  WCHAR szCanonical[MAX_PATH] = {};
  if (!PathCombineW(szJoined, strFolder, strPath) || !PathCanonicalizeW(szCanonical, szJoined)) return strPath;
  return szCanonical;
}

// Whether a typed range names more than one area ("A1:B2,D4:D5"); a comma inside a
// quoted sheet name does not count.
bool HasSeveralAreas(const CString& strRange) {
  bool bQuoted = false;
  for (int i = 0; i < strRange.GetLength(); ++i) {
    if (strRange[i] == _T('\'')) bQuoted = !bQuoted;
    if (strRange[i] == _T(',') && !bQuoted) return true;
  }
  return false;
}

}  // namespace

void CreateTable_CL() {
  ads_point pick;
  if (acedGetPoint(nullptr, _T("\nSpecify insertion point: "), pick) != RTNORM) return;
  ACHAR szPath[261] = {};
  if (acedGetString(1, _T("\nWorkbook path: "), szPath) != RTNORM) return;
  CString strTyped(szPath);
  strTyped.Trim();
  const CString strResolved = ResolveTypedWorkbookPath(strTyped);
  if (!IsWorkbookFile(strResolved)) {
    acutPrintf(_T("\nCan't find %s."), szPath);
    return;
  }
  ACHAR szSheet[261] = {};
  ACHAR szCell[261] = {};
  if (acedGetString(1, _T("\nWorksheet: "), szSheet) != RTNORM) return;
  if (acedGetString(1, _T("\nSelected cell address: "), szCell) != RTNORM) return;

  xlslinkinfo link;
  // The full path: the link stores it in the form LinkPathType chooses.
  link.WorkbookPath = strResolved;
  link.Worksheet = szSheet;
  link.Range = szCell;
  link.Worksheet.Trim();
  link.Range.Trim();
  // One table is one area: the add-in would send each area as a table of its own, drawn
  // over the first, and an update would read the first alone.
  if (HasSeveralAreas(link.Range)) {
    acutPrintf(_T("\nThe range %s has more than one area: import one area at a time."), static_cast<LPCTSTR>(link.Range));
    return;
  }
  ImportLinkedRanges({link}, AcGePoint3d(pick[X], pick[Y], pick[Z]), false);
}

void ImportLinkedRanges(const std::vector<xlslinkinfo>& links, const AcGePoint3d& point, bool bDrag) {
  CGridmereState::FuncState = CGridmereState::kNewImport;
  const CImportFlagScope importFlag;
  CExcelHandOver handOver;
  if (!handOver.Init(nullptr)) return;
  CExcelSession excel;
  try {
    SCODE sc = S_OK;
    if (!excel.Start(true, sc)) {
      ShowStartFailure(sc);
      return;
    }
    excel.OpenStartWorkbook(8);
    GridmereSetup setup;
    setup.LoadFromRegistry();
    for (const xlslinkinfo& link : links) SilentImport(excel, point, &link, &setup, bDrag);
  } catch (CException* e) {
    if (e->IsKindOf(RUNTIME_CLASS(COleException)) || e->IsKindOf(RUNTIME_CLASS(COleDispatchException)))
      e->ReportError();
    e->Delete();
  } catch (...) {
  }
  excel.CloseAndQuit();
}

void AutoUpdate() {
  const bool bOn = OptionNames::GetDword(OptionNames::kAutoUpdateAll) != 0;
  CString strPrompt;
  strPrompt.Format(_T("\nTurn Auto-Update [ON/OFF] when the drawing is opened.<%s>:"), bOn ? _T("ON") : _T("OFF"));
  ACHAR szAnswer[21] = {};
  // Empty input is refused by the host; any other answer than a keyword (a cancel, an
  // error) ends the command unchanged rather than asking for ever.
  acedInitGet(1, _T("ON OFF"));
  if (acedGetKword(strPrompt, szAnswer) != RTNORM) return;
  if (CString(szAnswer).CompareNoCase(_T("ON")) == 0) {
    OptionNames::SetDword(OptionNames::kAutoUpdateAll, 1);
    acutPrintf(_T("\nAuto-Update is enabled."));
  } else {
    OptionNames::SetDword(OptionNames::kAutoUpdateAll, 0);
    acutPrintf(_T("\nAuto-Update is disabled."));
  }
}
