// The interactive roads: a new linked table (create) and the edit of a table's
// workbook. Both start a visible Excel, wait at the prompt while the user works in it
// and picks Finish or Range Import, and draw what the add-in sent.
#include <aced.h>
#include <acedads.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbsymtb.h>
#include <imgdef.h>
#include <imgent.h>
#include <shlwapi.h>
#include <winbase.h>
#include <winuser.h>

#include "AcadFunc.h"
#include "CExcelSession.h"
#include "ExcelUtilsDispatch.h"
#include "CDocumentLock.h"
#include "CGridmere.h"
#include "CSignalDlg.h"
#include "DrawingFolder.h"
#include "GMUtiAcadBuild.h"
#include "GMUtiAcadLink.h"
#include "GridmereKeys.h"
#include "GridmereProduct.h"
#include "OptionNames.h"
#include "GridmereState.h"
#include "ProjectWise.h"
#include "UtiFunc.h"
#include "xlslinkinfo.h"

#include <afxdisp.h>
#include <comdef.h>

#include <vector>

using namespace excelutils;

namespace {

// Pressing Enter at this prompt is the normal end of the wait: WaitForExcel looks at the
// receiver's end status once an answer comes back. Esc leads to kCancelPrompt instead.
const WCHAR* const kWaitPrompt = _T("\nWaiting for editing gridmere and press Enter or Esc to end: ");
const WCHAR* const kCancelPrompt =
    _T("\nAre you sure you want to cancel (Please save all unsaved data in Excel)? Yes or [No]: ");

// Deletes a temporary file of ours and the name GetTempFileNameW reserved for it ("GRMxxxx.tmp"
// when the file is that name with an extension appended).
void DeleteTempCopy(const CString& strPath) {
  if (strPath.IsEmpty()) return;
  DeleteFileW(strPath);
  // The reserved name is found by cutting the last extension: "GRM1A.tmp.xlsx" gives "GRM1A.tmp",
  // which is deleted too when IsTempFileName accepts it. That test keeps an unrelated file, whose
  // path merely lacks the extension, from being deleted.
  const int nDot = strPath.ReverseFind(_T('.'));
  if (nDot > 0) {
    const CString strReserved = strPath.Left(nDot);
    if (CUtiFunc::IsTempFileName(strReserved) && strReserved != strPath) DeleteFileW(strReserved);
  }
}

// The temporary files of one command, deleted on every way out of it.
class CTempFiles {
 public:
  CTempFiles() = default;
  // Copying is barred because two objects holding the same paths would both delete them, the first
  // while the other's command may still need the files.
  CTempFiles(const CTempFiles&) = delete;
  CTempFiles& operator=(const CTempFiles&) = delete;
  ~CTempFiles() {
    for (const CString& strPath : m_paths) DeleteTempCopy(strPath);
  }
  void Add(const CString& strPath) { m_paths.push_back(strPath); }

 private:
  // Full paths of the files; the destructor derives the reserved names from them, so they are not
  // added separately.
  std::vector<CString> m_paths;
};

// A path without the trailing "?" marks of an embedded workbook.
CString WithoutEmbedMark(const CString& strPath) {
  // Windows file names cannot contain "?", so trimming it never alters the name of a real file.
  CString strFile = strPath;
  strFile.TrimRight(_T('?'));
  return strFile;
}

// Probes by opening the file exclusively, so it fails while any other program holds the file, and
// also for a read-only or missing one. InteractiveImport therefore checks first that the file
// exists. The probe is closed again at once, since Excel has to open the same file afterwards.
bool CanOpenForReadWrite(LPCTSTR pszPath) {
  CFile file;
  if (!file.Open(pszPath, CFile::modeReadWrite | CFile::typeBinary | CFile::shareExclusive)) return false;
  file.Close();
  return true;
}

// Waits at the prompt until the receiver has the data (true) or the user leaves (false).
bool WaitForExcel() {
  for (;;) {
    WCHAR szAnswer[256] = {};
    // The first argument lets the answer contain spaces, so that only Enter ends the input.
    const int nResult = acedGetString(1, kWaitPrompt, szAnswer);
    if (nResult == RTNORM) {
      const CSignalDlg* pReceiver = GetSignalDlg();
      const BYTE nStatus = pReceiver ? pReceiver->GetEndStatus() : 0;
      // Bit 1 means the data has arrived and wins over bit 2, which ends the wait without data.
      // With neither bit set, typed text is ignored and the prompt repeats, while an empty answer
      // goes on to the cancel question.
      if (nStatus & 1) return true;
      if (nStatus & 2) return false;
      if (szAnswer[0] != 0) continue;
    }
    // With no flags set, a bare Enter is allowed and comes back as RTNONE, which below counts as
    // the default No.
    acedInitGet(0, _T("Yes No"));
    WCHAR szKeyword[32] = {};
    const int nKeyword = acedGetKword(kCancelPrompt, szKeyword);
    if (nKeyword == RTNONE || (nKeyword == RTNORM && CString(szKeyword).MakeUpper() == _T("NO"))) {
      const CSignalDlg* pReceiver = GetSignalDlg();
      // The data may have arrived while the cancel question was open, so the status is read again
      // before waiting once more.
      if (pReceiver && (pReceiver->GetEndStatus() & 1)) return true;
      continue;
    }
    // Reached by Yes, and also by Esc at the cancel question, so pressing Esc twice leaves the
    // wait.
    return false;
  }
}

// The linked, the default or a new workbook; errors of activating the sheet and
// selecting the range are ignored.
void OpenCommandWorkbook(CExcelSession& excel, const xlslinkinfo* pLink, const CString& strResolved,
                         const COleVariant& notify) {
  // A link with a path never falls through to the default or a new workbook, even when its sheet
  // or range cannot be selected.
  if (pLink && !pLink->WorkbookPath.IsEmpty()) {
    // A "*" in the path marks a workbook in ProjectWise, which is opened through that store and
    // not as a file. An exception from OpenWorkbookFile is not caught here: it lies outside the
    // try block below and ends the import in InteractiveImport.
    if (pLink->WorkbookPath.Find(_T('*')) < 0) {
      COleDispatchDriver workbook = OpenWorkbookFile(excel.workbooks, strResolved, Missing(), notify);
      excel.Remember(workbook);
    } else if (OpenWorkbookOnProjectWise(excel.app.m_lpDispatch, pLink->WorkbookPath, 0)) {
      COleDispatchDriver workbook;
      GetObject(excel.app, kActiveWorkbook, workbook);
      excel.Remember(workbook);
    }
    // From here on the active workbook is used, whichever way it was opened. A sheet that was
    // renamed or a range that is no longer valid makes Excel raise an exception; the user can
    // still pick another area by hand, so the command goes on.
    try {
      COleDispatchDriver workbook;
      GetObject(excel.app, kActiveWorkbook, workbook);
      if (!pLink->Worksheet.IsEmpty()) {
        COleDispatchDriver sheets;
        GetObject(workbook, kSheets, sheets);
        static const BYTE params[] = VTS_VARIANT;
        COleVariant key(pLink->Worksheet);
        LPDISPATCH object = nullptr;
        sheets.InvokeHelper(kItem, DISPATCH_PROPERTYGET, VT_DISPATCH, &object, params, &key);
        // The driver object takes over the reference that the call returned and releases it at the
        // end of its scope.
        COleDispatchDriver sheet(object);
        sheet.InvokeHelper(kActivate, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
      }
      if (!pLink->Range.IsEmpty()) {
        // The range is looked up on the active sheet, so the linked sheet must have been activated
        // before this step.
        COleDispatchDriver sheet;
        GetObject(workbook, kActiveSheet, sheet);
        static const BYTE params[] = VTS_VARIANT VTS_VARIANT;
        COleVariant cell(pLink->Range);
        LPDISPATCH object = nullptr;
        sheet.InvokeHelper(kRange, DISPATCH_PROPERTYGET, VT_DISPATCH, &object, params, &cell, &Missing());
        COleDispatchDriver range(object);
        range.InvokeHelper(kSelect, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
      }
    } catch (CException* e) {
      e->Delete();
    }
    return;
  }
  CString strDefault = OptionNames::GetText(OptionNames::kDefaultWorkbook);
  strDefault.Trim();
  if (!strDefault.IsEmpty()) {
    // A relative default is taken from the drawing's folder. When the resulting file does not
    // exist, the command starts with a new workbook instead of failing.
    const CString strPath = ResolveRelativePath(GetDrawingFileName(), strDefault);
    if (PathFileExistsW(strPath)) {
      COleDispatchDriver workbook = OpenWorkbookFile(excel.workbooks, strPath, Missing(), Missing());
      excel.Remember(workbook);
      return;
    }
  }
  static const BYTE params[] = VTS_VARIANT;
  LPDISPATCH added = nullptr;
  excel.workbooks.InvokeHelper(kAdd, DISPATCH_METHOD, VT_DISPATCH, &added, params, &Missing());
  COleDispatchDriver workbook(added);
  excel.Remember(workbook);
}

// What the command took besides the link: the workbook's name as Excel shows it, and
// whether the table holds values that the linked workbook file was closed without.
struct CTakenWorkbook {
  CString strName;
  // Set by TakeWorkbook and read by InteractiveImport after drawing, to tell the user that the
  // table and the file differ.
  bool bUnsaved = false;
};

bool IsSaved(COleDispatchDriver& workbook) {
  // Starts as TRUE, so a call that leaves the value untouched counts as having no changes.
  BOOL bSaved = TRUE;
  workbook.InvokeHelper(kSaved, DISPATCH_PROPERTYGET, VT_BOOL, &bSaved, nullptr);
  return bSaved != FALSE;
}

// The file's last write time; false when it cannot be read.
bool GetWriteTime(LPCTSTR pszPath, FILETIME& time) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  // Needs no open handle on the file, so it also works while Excel holds the workbook open.
  if (!GetFileAttributesExW(pszPath, GetFileExInfoStandard, &data)) return false;
  time = data.ftLastWriteTime;
  return true;
}

// What the wait gave: the workbook's path for the link (a temporary copy, marked with
// "?", when it is to be embedded), the area and the sheet. The workbook is closed.
void TakeWorkbook(CExcelSession& excel, CGridmere& table, xlslinkinfo& link, CTempFiles& temps,
                  CString& strDeleteAfterClose, CTakenWorkbook& taken) {
  // All that is needed from the workbook is read before Close further down, because the object
  // cannot be asked afterwards.
  COleDispatchDriver workbook;
  GetObject(excel.app, kActiveWorkbook, workbook);
  const CString strPath = GetText(workbook, kPath);
  const CString strFullName = GetText(workbook, kFullName);
  const CString strStorePath = GetWorkbookPathOnProjectWise(excel.app.m_lpDispatch);
  GridmereSetup& setup = table.GetSetup();
  if (!strStorePath.IsEmpty() && strStorePath.Find(_T('*')) >= 0) {
    link.WorkbookPath = strStorePath;
    // A "?" in the store path marks a local working copy. The mark is dropped from the link, and
    // the local file is handed back to the caller, who can delete it once Excel has let go of it.
    const int nMark = strStorePath.Find(_T('?'));
    if (nMark > 0) {
      link.WorkbookPath.TrimRight(_T('?'));
      strDeleteAfterClose = strFullName;
    }
  } else {
    bool bCopy = setup.EmbedWorkbook != 0;
    // Excel gives an empty path for a workbook that was never saved. There is no file to link to,
    // so embedding is switched on in the table's settings, which InteractiveImport reads again
    // after this call.
    if (strPath.IsEmpty()) {
      setup.EmbedWorkbook = 1;
      bCopy = true;
    } else {
      link.WorkbookPath = strFullName;
    }
    if (bCopy) {
      const CString strName = GetText(workbook, kName);
      WCHAR szExtension[_MAX_EXT] = {};
      _wsplitpath(strName, nullptr, nullptr, nullptr, szExtension);
      // For "plan.xlsx" the reserved "GRM1A.tmp" becomes "GRM1A.tmp.xlsx", so the copy keeps the
      // extension of its format. A never saved "Book1" has no extension, and the copy then takes
      // the reserved name itself.
      const CString strReserved = CUtiFunc::MakeTempFileName(_T("GRM"));
      // The exception ends in InteractiveImport's handler, which reports it and quits Excel.
      if (strReserved.IsEmpty()) AfxThrowOleException(E_FAIL);
      CString strCopy;
      strCopy.Format(_T("%s%s"), static_cast<LPCTSTR>(strReserved), szExtension);
      // Registered before the copy is written, so that a failing SaveCopyAs still leaves nothing
      // behind.
      temps.Add(strCopy);
      static const BYTE params[] = VTS_VARIANT;
      COleVariant target(strCopy);
      // SaveCopyAs writes the present contents, unsaved changes included, and leaves the open
      // workbook's own name and saved state as they were. The question about saving at Close is
      // therefore unaffected.
      workbook.InvokeHelper(kSaveCopyAs, DISPATCH_METHOD, VT_EMPTY, nullptr, params, &target);
      link.WorkbookPath = strCopy + _T("?");
    }
  }
  // Excel asks itself whether to save changes, once: a workbook the user keeps open with
  // Cancel is closed without saving, and without that question again, as Excel quits.
  // A linked file closed unsaved (No, Cancel) holds other values than the table.
  const bool bLinkedFile = link.WorkbookPath == strFullName;
  // Must be read before Close. Together with the write time taken next, it lets the code work out
  // afterwards which answer the user gave.
  const bool bChanged = !IsSaved(workbook);
  FILETIME written{};
  const bool bWritten = GetWriteTime(strFullName, written);
  taken.strName = GetText(workbook, kName);
  workbook.InvokeHelper(kClose, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  COleDispatchDriver kept;
  // A workbook still found under its name after Close is one the user kept open with Cancel. The
  // session's old entry is dropped either way, and the workbook found is entered in its place.
  const bool bKeptOpen = FindByName(excel.workbooks, taken.strName, kept);
  excel.Forget(taken.strName);
  if (bKeptOpen) excel.Remember(kept);
  if (bLinkedFile && bChanged) {
    FILETIME now{};
    // Saving is recognised by a changed write time. With 10:00 before Close and 10:05 after it,
    // the changes reached the file and the flag stays false; with 10:00 both times the answer was
    // No and it becomes true. A time that cannot be read counts as unsaved, so in doubt the user
    // is told.
    taken.bUnsaved = bKeptOpen || !bWritten || !GetWriteTime(strFullName, now) ||
                     (now.dwLowDateTime == written.dwLowDateTime && now.dwHighDateTime == written.dwHighDateTime);
  }
  // Area and sheet come from the table that the receiver filled, not from Excel's selection, which
  // the user may have changed since.
  link.Range = table.GetAreaAddress();
  link.Worksheet = table.GetSheetName();
}

// What a table came from, as the command line names it: "book.xlsx, sheet Table,
// range $A$1:$E$7" (a whole sheet's table has no range, a transfer without records no
// sheet).
CString DescribeSource(const CString& strBook, const CGridmere& table) {
  CString strText = strBook;
  if (table.GetSheetName().IsEmpty()) return strText;
  strText += _T(", sheet ") + table.GetSheetName();
  strText += table.GetAreaAddress().IsEmpty() ? CString(_T(", whole sheet")) : _T(", range ") + table.GetAreaAddress();
  return strText;
}

// Draws one table of the command and says what it drew, or that there was nothing.
AcDbObjectId DrawAndReport(CGridmere& table, const AcGePoint3d& point, bool bDrag, const CString& strBook) {
  // A null id has two meanings, which this flag separates: there was nothing to draw, which is
  // reported, or the drawing failed or was cancelled, for which no message is printed here.
  bool bNothing = false;
  const AcDbObjectId blockId = DrawTable(table, point, bDrag, &bNothing);
  const CString strSource = DescribeSource(strBook, table);
  if (!blockId.isNull())
    acutPrintf(_T("\nImported %s."), static_cast<LPCTSTR>(strSource));
  else if (bNothing)
    ReportNothingDrawn(strSource);
  return blockId;
}

}  // namespace

void ReportNothingDrawn(LPCTSTR pszSource) {
  // The wording depends on FuncState, so it must still hold the running command's value when this
  // is called.
  acutPrintf(CGridmereState::FuncState == CGridmereState::kNewImport ? _T("\nNothing to draw in %s: no table was inserted.")
                                                                     : _T("\nNothing to draw in %s: the table stays as it was."),
             pszSource);
}

CString DescribeLinkedTable(AcDbObjectId referenceId, const xlslinkinfo& link) {
  // Stays as plain "table" when the reference cannot be opened, so callers always get a usable
  // text for their message.
  CString strText = _T("table");
  AcDbBlockReference* pReference = nullptr;
  if (acdbOpenObject(pReference, referenceId, AcDb::kForRead) == Acad::eOk) {
    const AcGePoint3d point = pReference->position();
    pReference->close();
    // Gives for example "table at 10,20.5"; %g keeps six significant digits, so large coordinates
    // appear rounded, 1234567 as 1.23457e+06.
    strText.Format(_T("table at %g,%g"), point.x, point.y);
  }
  if (!link.WorkbookPath.IsEmpty())
    strText.AppendFormat(_T(" (%s[%s]%s)"), static_cast<LPCTSTR>(link.WorkbookPath),
                         static_cast<LPCTSTR>(link.Worksheet), static_cast<LPCTSTR>(link.Range));
  return strText;
}

void ShowStartFailure(SCODE sc, bool bBox, LPCTSTR pszNoReason) {
  // The system's text for the code is used when there is one, otherwise pszNoReason. The code
  // itself is shown in hexadecimal in both cases.
  CString strReason;
  LPWSTR pszText = nullptr;
  const DWORD nLength =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     static_cast<DWORD>(sc), 0, reinterpret_cast<LPWSTR>(&pszText), 0, nullptr);
  // The text is copied, cut to 512 characters, before the buffer that FormatMessageW allocated is
  // released with LocalFree.
  strReason = nLength && pszText ? CString(pszText).Left(512) : CString(pszNoReason);
  if (pszText) LocalFree(pszText);
  CString strMessage;
  strMessage.Format(_T("Gridmere failed to start Excel.\n\nThis may be due to the following reasons:\n%s: %X. \n\n")
                    _T("You can run your Microsoft Office Setup to repair your office - restore your office to its ")
                    _T("original state.\n\nNotes:\n. This way will keep your office customized GUI and data files.\n. ")
                    _T("For isolation purposes, please consider using other computer to do the same task."),
                    static_cast<LPCTSTR>(strReason), static_cast<unsigned>(sc));
  if (bBox)
    MessageBoxW(adsw_acadMainWnd(), strMessage, kMessageCaption, MB_OK | MB_ICONINFORMATION);
  else
    acutPrintf(_T("\n%s"), static_cast<LPCTSTR>(strMessage));
}

void SetBlockImagesLoaded(AcDbObjectId blockId, bool bLoad) {
  AcDbBlockTableRecord* pBlock = nullptr;
  if (acdbOpenObject(pBlock, blockId, AcDb::kForRead) != Acad::eOk) return;
  // The ids are collected first and the block is closed before any image is touched, so it is not
  // held open while the image definitions are changed.
  AcDbObjectIdArray entityIds;
  AcDbBlockTableRecordIterator* pIterator = nullptr;
  if (pBlock->newIterator(pIterator) == Acad::eOk) {
    for (; !pIterator->done(); pIterator->step()) {
      AcDbObjectId entityId;
      if (pIterator->getEntityId(entityId) == Acad::eOk) entityIds.append(entityId);
    }
    delete pIterator;
  }
  pBlock->close();
  SetImagesLoaded(entityIds, bLoad);
}

void SetImagesLoaded(const AcDbObjectIdArray& entityIds, bool bLoad) {
  for (int i = 0; i < entityIds.length(); ++i) {
    AcDbRasterImage* pImage = nullptr;
    // The open fails for an entity that is not a raster image, which is how the lines, texts and
    // other parts of a table are passed over.
    if (acdbOpenObject(pImage, entityIds[i], AcDb::kForRead) != Acad::eOk) continue;
    const AcDbObjectId defId = pImage->imageDefId();
    pImage->close();
    // Loading is a property of the definition, not of the single image: other images in the
    // drawing that share the definition change with it. The image is closed before its definition
    // is opened for writing.
    AcDbRasterImageDef* pDef = nullptr;
    if (acdbOpenObject(pDef, defId, AcDb::kForWrite) != Acad::eOk) continue;
    if (bLoad)
      pDef->load();
    else
      pDef->unload(true);
    pDef->close();
  }
}

void LinkTableBlock(AcDbObjectId blockId, const xlslinkinfo& link, bool bEmbed) {
  AcDbBlockTableRecord* pBlock = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(pBlock, blockId, AcDb::kForWrite);
  if (es != Acad::eOk) {
    // The table stays in the drawing without a link when its block cannot be opened.
    CUtiFunc::PrintArxError(es, _T("AcadFunc"), __LINE__);
    return;
  }
  if (!WriteTableLink(pBlock, link))
    acutPrintf(_T("\nThe link of the table to its workbook could not be written."));
  // Reads the workbook from disk, so the temporary copy must still exist here. The "?" mark is not
  // part of the file name and has to come off first. A failed link does not stop the embedding.
  if (bEmbed && !link.WorkbookPath.IsEmpty())
    CUtiFunc::EmbedFile(pBlock, WithoutEmbedMark(link.WorkbookPath), CUtiFunc::kEmbeddedWorkbookRecord);
  pBlock->close();
}

AcDbObjectId DrawTable(CGridmere& table, const AcGePoint3d& point, bool bDrag, bool* pNothingDrawn) {
  int nInsertStatus = RTNORM;
  const AcDbObjectId blockId = BuildTableBlock(table, point, bDrag, &nInsertStatus, pNothingDrawn);
  if (blockId.isNull()) return blockId;
  // A block can have been built although its placement was cancelled. It is erased here, so
  // callers get either a placed table or a null id and never have to clean up.
  if (nInsertStatus != RTNORM) {
    CUtiFunc::EraseObject(blockId);
    return AcDbObjectId::kNull;
  }
  return blockId;
}

CString ResolveRelativePath(LPCTSTR pszBaseFile, LPCTSTR pszPath) {
  // An absolute path is returned unchanged, and a null one gives an empty string.
  if (!pszPath || !PathIsRelativeW(pszPath)) return pszPath;
  WCHAR szFolder[MAX_PATH] = {};
  if (pszBaseFile && wcslen(pszBaseFile) < MAX_PATH) wcscpy_s(szFolder, MAX_PATH, pszBaseFile);
  // With the base "C:\dwg\plan.dwg" and the path "..\xls\a.xlsx" the folder is "C:\dwg", the
  // joined path "C:\dwg\..\xls\a.xlsx" and the result "C:\xls\a.xlsx". A base too long for the
  // buffer counts as having no folder.
  PathRemoveFileSpecW(szFolder);
  CString strJoined = szFolder;
  // A drive root keeps its backslash when the file name is removed, so a separator is added only
  // where one is missing.
  if (!strJoined.IsEmpty() && strJoined.Right(1) != _T("\\") && strJoined.Right(1) != _T("/")) strJoined += _T("\\");
  strJoined += pszPath;
  WCHAR szCanonical[MAX_PATH] = {};
  // PathCanonicalizeW works on buffers of MAX_PATH characters. A longer path is given back as it
  // came in, still relative.
  if (strJoined.GetLength() >= MAX_PATH || !PathCanonicalizeW(szCanonical, strJoined)) return pszPath;
  return szCanonical;
}

bool ReadLinkedTable(AcDbObjectId referenceId, AcDbObjectId& blockId, AcGePoint3d& insertPoint, xlslinkinfo& link,
                     GridmereSetup& setup, bool bEdit) {
  if (!referenceId.isValid()) return false;
  // The outputs are filled step by step, so after a return of false they may hold parts of the
  // rejected object and must not be used.
  setup.BlockReferenceId = referenceId;
  AcDbBlockReference* pReference = nullptr;
  if (acdbOpenObject(pReference, referenceId, AcDb::kForRead) != Acad::eOk) return false;
  blockId = pReference->blockTableRecord();
  insertPoint = pReference->position();
  setup.BlockScale = pReference->scaleFactors();
  setup.Rotation = pReference->rotation();
  pReference->close();

  AcDbBlockTableRecord* pBlock = nullptr;
  // Opened for writing because a table in an older form is upgraded in place before its link is
  // read. Each return below has to close the block first.
  if (acdbOpenObject(pBlock, blockId, AcDb::kForWrite) != Acad::eOk) return false;
  UpgradeLegacyTable(pBlock);
  if (!HasLinkMarker(pBlock)) {
    pBlock->close();
    return false;
  }
  ReadTableLink(pBlock, link);
  // Messages name the path as the link holds it; the checks use the resolved one.
  const CString strResolved = ResolveWorkbookPath(link.WorkbookPath);
  const bool bEmbedded = CUtiFunc::IsEmbeddedPath(link.WorkbookPath);
  const bool bStore = link.WorkbookPath.Find(_T('*')) >= 0;
  // A stored path may name a folder; only a file is opened.
  if (!bEmbedded && !bStore && !IsWorkbookFile(strResolved)) {
    pBlock->close();
    if (PathFileExistsW(strResolved))
      acutPrintf(_T("%s is not a workbook file.\n"), static_cast<LPCTSTR>(link.WorkbookPath));
    else
      acutPrintf(_T("Cannot find %s.\n"), static_cast<LPCTSTR>(link.WorkbookPath));
    return false;
  }
  const COleDateTime fileTime = GetFileWriteTime(strResolved);
  // The file's own time is used for a plain linked file whose time can be read. Embedded and
  // stored workbooks, and unreadable times, get the current time.
  link.LinkDate = fileTime.GetStatus() == COleDateTime::valid && !bEmbedded && !bStore ? fileTime
                                                                                        : COleDateTime::GetCurrentTime();
  // Damaged settings drew the table at another size or not at all: an update keeps the
  // table as it is, an edit, where the user sees and sets the options, takes the defaults.
  // A newer version's settings would be lost by rebuilding the table: it is kept.
  CString strDamage;
  if (!LoadTableSettings(pBlock, &setup, &strDamage)) {
    if (strDamage.IsEmpty() || !bEdit) {
      pBlock->close();
      if (strDamage.IsEmpty())
        acutPrintf(_T("\nCannot read the settings of this table. Please download the latest version of Gridmere to ")
                   _T("edit or update it."));
      else
        acutPrintf(_T("\nCannot load the settings of the %s: %s. The table is kept as it is.\n"),
                   static_cast<LPCTSTR>(DescribeLinkedTable(referenceId, link)), static_cast<LPCTSTR>(strDamage));
      return false;
    }
    acutPrintf(_T("\nCannot load the settings of the %s: %s. The default options are used.\n"),
               static_cast<LPCTSTR>(DescribeLinkedTable(referenceId, link)), static_cast<LPCTSTR>(strDamage));
    setup.LoadUserOptions();
  }
  // The table's own font map is loaded only while the option for the global one is off.
  if (OptionNames::GetDword(OptionNames::kUseGlobalFontmap) == 0) LoadTableFontMap(pBlock, &setup);
  // The block must be closed before the next call, which opens it again for reading. That open
  // would fail on a block still open for writing, and the images would silently stay loaded.
  pBlock->close();
  // On success the old table's images are left unloaded. A caller that then keeps the old table
  // has to load them again, as EditTable does.
  SetBlockImagesLoaded(blockId, false);
  return true;
}

AcDbObjectId InteractiveImport(const AcGePoint3d& point, xlslinkinfo* pLink, GridmereSetup* pSetup) {
  // This object receives the first table that the add-in sends. It is declared before the
  // hand-over that is given its address, so it outlives it.
  CGridmere table;
  if (pSetup) {
    table.GetSetup() = *pSetup;
    table.GetSetup().SaveCurrentOptions(pLink ? static_cast<LPCTSTR>(pLink->Range) : nullptr);
  }

  // A workbook that another user holds is opened read-only only when the user agrees.
  COleVariant notify = Missing();
  CString strResolved;
  // Only a path to a file can be probed for a lock, so ProjectWise paths, marked by "*", are left
  // out.
  if (pLink && !pLink->WorkbookPath.IsEmpty() && pLink->WorkbookPath.Find(_T('*')) < 0) {
    strResolved = ResolveWorkbookPath(pLink->WorkbookPath);
    if (PathFileExistsW(strResolved) && !CanOpenForReadWrite(strResolved)) {
      CString strQuestion;
      strQuestion.Format(_T("%s is locked for editing.\nAre your sure you want to open read-only and receive ")
                         _T("notification when the document is no longer in use?"),
                         static_cast<LPCTSTR>(strResolved));
      if (MessageBoxW(adsw_acadMainWnd(), strQuestion, _T("File In Use"), MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return AcDbObjectId::kNull;
      // The value -1 is the automation form of True. It goes to the opening of the linked
      // workbook, while in the other cases the argument stays missing.
      notify = COleVariant(static_cast<short>(-1), VT_BOOL);
    }
  }

  // Set up before Excel starts, because Excel decides at its start which add-ins to load. It must
  // also last until the end, since the further tables are fetched from the receiver after Excel
  // has quit.
  CExcelHandOver handOver;
  if (!handOver.Init(&table)) {
    acutPrintf(_T("Failed to initialize environment."));
    return AcDbObjectId::kNull;
  }

  // Locals are destroyed in reverse order, so the files declared here are deleted after the Excel
  // session object is gone. They also remain until the tables are linked below, where embedding
  // reads them.
  CTempFiles temps;
  CExcelSession excel;
  xlslinkinfo link;
  if (pLink) link = *pLink;
  bool bTaken = false;
  CTakenWorkbook taken;
  CString strDeleteAfterClose;
  try {
    acedSetStatusBarProgressMeter(_T("Starting Excel..."), 0, 100);
    acedSetStatusBarProgressMeterPos(60);
    SCODE sc = S_OK;
    if (!excel.Start(true, sc)) {
      ShowStartFailure(sc);
      acedRestoreStatusBar();
      return AcDbObjectId::kNull;
    }
    acedSetStatusBarProgressMeterPos(90);

    if (CGridmereState::ExcelMajorVersion >= 12) {
      try {
        COleVariant hwnd;
        excel.app.InvokeHelper(kHwnd, DISPATCH_PROPERTYGET, VT_VARIANT, static_cast<VARIANT*>(&hwnd), nullptr);
        // The handle may arrive as a 32-bit or a 64-bit integer. Any other type gives 0, and Excel
        // is then simply not brought to the front.
        long long nHandle = hwnd.vt == VT_I4 ? hwnd.lVal : hwnd.vt == VT_I8 ? hwnd.llVal : 0;
        if (nHandle > 0) SetForegroundWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(nHandle)));
      } catch (COleDispatchException* e) {
        // Bringing Excel forward is a convenience: the error is printed and the import goes on.
        acutPrintf(_T("\n%s."), static_cast<LPCTSTR>(e->m_strDescription));
        e->Delete();
      }
    }

    excel.OpenStartWorkbook(9);

    OpenCommandWorkbook(excel, pLink, strResolved, notify);
    acedSetStatusBarProgressMeterPos(100);
    acedRestoreStatusBar();

    // When the user leaves the wait nothing is taken over, yet Excel is still closed below and the
    // function returns a null id.
    if (WaitForExcel()) {
      TakeWorkbook(excel, table, link, temps, strDeleteAfterClose, taken);
      bTaken = true;
    }
    excel.CloseAndQuit();
  } catch (CException* e) {
    acedRestoreStatusBar();
    // COleDispatchException does not derive from COleException in MFC, so both are tested. Other
    // MFC exceptions end the import without a message.
    if (e->IsKindOf(RUNTIME_CLASS(COleException)) || e->IsKindOf(RUNTIME_CLASS(COleDispatchException)))
      e->ReportError();
    e->Delete();
    excel.CloseAndQuit();
    return AcDbObjectId::kNull;
  } catch (...) {
    acedRestoreStatusBar();
    excel.CloseAndQuit();
    return AcDbObjectId::kNull;
  }
  // Done after CloseAndQuit, because Excel would still hold the working copy open before that.
  if (!strDeleteAfterClose.IsEmpty()) DeleteWorkingCopy(strDeleteAfterClose, true);
  if (!bTaken) return AcDbObjectId::kNull;

  // Draw and link.
  if (HWND hMain = adsw_acadMainWnd()) SetForegroundWindow(hMain);
  // Read after the wait, as TakeWorkbook switches embedding on for a workbook that was never
  // saved.
  const bool bEmbed = table.GetSetup().EmbedWorkbook != 0;
  // A new table is dragged to its place by the user; an edited one is drawn at the insertion point
  // passed in.
  const AcDbObjectId firstId = DrawAndReport(table, point, pLink == nullptr, taken.strName);
  // Read after Excel closed the workbook, so a save at closing is included and the table does not
  // look older than its source. Without a readable time the date becomes 0.0, that is 30 December
  // 1899.
  const COleDateTime fileTime = GetFileWriteTime(WithoutEmbedMark(link.WorkbookPath));
  link.LinkDate = fileTime.GetStatus() == COleDateTime::valid ? fileTime : COleDateTime(0.0);
  if (!firstId.isNull()) LinkTableBlock(firstId, link, bEmbed);
  bool bDrawn = !firstId.isNull();

  if (CGridmereState::FuncState == CGridmereState::kNewImport) {
    if (const CSignalDlg* pReceiver = GetSignalDlg()) {
      // The tables belong to the receiver and are only borrowed here. They share the workbook
      // path, date and embedding choice of the first table, while range and sheet are replaced for
      // each. They are drawn even when the first one gave nothing.
      const auto& further = pReceiver->GetFurtherTables();
      for (INT_PTR i = 0; i < further.GetSize(); ++i) {
        CGridmere* pTable = further[i];
        link.Range = pTable->GetAreaAddress();
        link.Worksheet = pTable->GetSheetName();
        const AcDbObjectId blockId = DrawAndReport(*pTable, point, true, taken.strName);
        if (!blockId.isNull()) LinkTableBlock(blockId, link, bEmbed);
        bDrawn = bDrawn || !blockId.isNull();
      }
    }
  }
  if (bDrawn && taken.bUnsaved)
    acutPrintf(_T("\nThe table holds values that were not saved in %s."), static_cast<LPCTSTR>(taken.strName));
  // Only the first table's id is returned. Null therefore does not prove that nothing was drawn,
  // as a further table may have been.
  return firstId;
}

void CreateTable() {
  CDocumentLock lock;
  // Set before the import, because InitExcelEnvironment stores the state among the options, and
  // the later steps choose their messages and the handling of further tables by it.
  CGridmereState::FuncState = CGridmereState::kNewImport;
  InteractiveImport(AcGePoint3d(0, 0, 0), nullptr, nullptr);
}

void EditTable() {
  CDocumentLock lock;
  AcDbObjectId referenceId, blockId;
  AcGePoint3d insertPoint;
  xlslinkinfo link;
  GridmereSetup setup;
  for (;;) {
    ads_name entityName;
    ads_point pick;
    const int nResult = acedEntSel(_T("\nSelect Gridmere objects:"), entityName, pick);
    // Enter without a pick asks again, as does an object that ReadLinkedTable rejects. Any other
    // result, such as Esc, ends the command.
    if (nResult == RTNONE) continue;
    if (nResult != RTNORM) return;
    if (acdbGetObjectId(referenceId, entityName) == Acad::eOk &&
        ReadLinkedTable(referenceId, blockId, insertPoint, link, setup, true))
      break;
  }
  CGridmereState::FuncState = CGridmereState::kEdit;

  // An embedded workbook is edited in a temporary copy and embedded again, so the table
  // keeps its workbook rather than a link to a file that is gone after the command.
  CTempFiles temps;
  if (CUtiFunc::IsEmbeddedPath(link.WorkbookPath)) {
    const CString strExtracted =
        CUtiFunc::ExtractEmbeddedFile(blockId, CUtiFunc::kEmbeddedWorkbookRecord, link.WorkbookPath);
    if (!strExtracted.IsEmpty()) {
      temps.Add(strExtracted);
      link.WorkbookPath = strExtracted;
      // Makes TakeWorkbook save a fresh copy marked with "?", which is then embedded in the new
      // block. The extracted file itself can be deleted when the command ends.
      setup.EmbedWorkbook = 1;
    }
  }

  const AcDbObjectId newBlockId = InteractiveImport(insertPoint, &link, &setup);
  if (newBlockId.isNull()) {
    // The old table stays in the drawing, so the images that ReadLinkedTable unloaded are brought
    // back.
    SetBlockImagesLoaded(blockId, true);
  } else {
    AcDbBlockReference* pReference = nullptr;
    const Acad::ErrorStatus es = acdbOpenObject(pReference, referenceId, AcDb::kForWrite);
    if (es == Acad::eOk) {
      // The existing reference is pointed at the new block, so the table keeps its place, scale
      // and rotation, and other data attached to the reference.
      pReference->setBlockTableRecord(newBlockId);
      pReference->close();
    } else {
      CUtiFunc::PrintArxError(es, _T("AcadFunc"), __LINE__);
    }
  }
  // The purge call removes from the list every id that is still in use. After a cancelled edit, or
  // when another reference shows the same block, the list goes from one entry to none and the old
  // block is kept. Only a block without references leaves the length at 1 and is erased.
  AcDbObjectIdArray ids;
  ids.append(blockId);
  if (AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
      pDb && pDb->purge(ids) == Acad::eOk && ids.length() == 1)
    CUtiFunc::EraseObject(blockId);
}
