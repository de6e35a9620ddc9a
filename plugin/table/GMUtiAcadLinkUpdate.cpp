// Finding a linked table's workbook and deciding whether an update takes the table:
// embedded, up to date, or missing and relocated by the user.
#include "GMUtiAcadLink.h"

#include "DrawingFolder.h"

#include <UtiFunc.h>
#include <acedads.h>
#include <acutads.h>
#include <afxdlgs.h>
#include <dbapserv.h>
#include <rxmfcapi.h>
#include <shlwapi.h>

#include <cmath>

namespace {

// Half a second in days; dates closer than this are the same moment.
constexpr double kHalfSecond = 0.5 / 86400;

// The folders of the host's support search path.
void SupportFolders(CStringArray& folders) {
  WCHAR szPath[4096] = {};
  if (acedGetEnv(_T("ACAD"), szPath) != RTNORM) return;
  CString strPath(szPath);
  int nPos = 0;
  // Tokenize sets nPos to -1 when no folder is left, so the loop tests the position and not the
  // string. From "C:\A; ;C:\B" two folders are added; the blank one is dropped after trimming.
  for (CString strFolder = strPath.Tokenize(_T(";"), nPos); nPos >= 0; strFolder = strPath.Tokenize(_T(";"), nPos)) {
    strFolder.Trim();
    if (!strFolder.IsEmpty()) folders.Add(strFolder);
  }
}

// "Cannot find %s." for a table left out.
bool ReportMissing(LPCTSTR pszStoredPath) {
  // The constant true lets CheckLinkForUpdate report and leave the table out in one return
  // statement.
  acutPrintf(_T("Cannot find %s.\n"), pszStoredPath);
  return true;
}

// Asks for the workbook in a file dialog and stores its path in the link; false when
// the user chose none or the path could not be stored.
bool RelocateWorkbook(AcDbObjectId blockId, const CString& strStoredPath) {
  CFileDialog dlg(TRUE, _T("*.xls;*.xlsx"), nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  _T("Microsoft Excel Files(*.xls;*.xlsx)|*.xls;*.xlsx|All Files(*.*)|*.*||"), acedGetAcadFrame(), 0,
                  TRUE);
  if (dlg.DoModal() != IDOK) return false;
  const CString strChosen = dlg.GetPathName();
  // A relative link stays relative where it can.
  const CString strNewPath = PathIsRelativeW(strStoredPath) ? FormatStoredPath(strChosen, 1) : strChosen;
  // Only the path is replaced; worksheet, range and date of the link stay as they were.
  return CUtiFunc::setxdata(blockId, kLinkPathApp, strNewPath);
}

}  // namespace

// Returns a path even when no file is there, so callers still have to test for the file. An
// absolute or empty path comes back unchanged.
CString ResolveWorkbookPath(LPCTSTR pszStoredPath) {
  const CString strStored(pszStoredPath ? pszStoredPath : _T(""));
  if (strStored.IsEmpty() || !PathIsRelativeW(strStored)) return strStored;

  const CString strFolder = GetDrawingFolder();
  // PathFindFileNameW returns a pointer into the string it was given. It equals the start only
  // when there is no folder part: true for "a.xlsx", false for "Data\a.xlsx".
  if (PathFindFileNameW(strStored) == static_cast<LPCWSTR>(strStored)) {
    // Folder and name are joined without a separator, so the drawing folder has to end with one.
    // The drawing's folder is tried before the support folders, where the first hit wins.
    if (!strFolder.IsEmpty() && PathFileExistsW(strFolder + strStored)) return strFolder + strStored;
    CStringArray folders;
    SupportFolders(folders);
    for (INT_PTR i = 0; i < folders.GetSize(); ++i) {
      WCHAR szCandidate[MAX_PATH] = {};
      if (PathCombineW(szCandidate, folders[i], strStored) && PathFileExistsW(szCandidate)) return szCandidate;
    }
  }
  // Without a drawing folder there is nothing to resolve against, and the stored text goes back as
  // it is. With one, a bare name found nowhere is placed in that folder too.
  if (strFolder.IsEmpty()) return strStored;
  WCHAR szJoined[MAX_PATH] = {};
  // The canonical form takes out the dot parts: "D:\Jobs\Drawings\" with "..\Data\a.xlsx" becomes
  // "D:\Jobs\Data\a.xlsx".
  WCHAR szCanonical[MAX_PATH] = {};
  if (wcscpy_s(szJoined, MAX_PATH, strFolder) != 0 || !PathAppendW(szJoined, strStored) || !PathCanonicalizeW(szCanonical, szJoined)) return strStored;
  return szCanonical;
}

CString FoldedWorkbookPath(LPCTSTR pszPath) {
  CString strPath(pszPath ? pszPath : _T(""));
  strPath.Replace(_T('/'), _T('\\'));
  strPath.MakeLower();
  return strPath;
}

bool IsSameWorkbookPath(LPCTSTR pszPath1, LPCTSTR pszPath2) {
  return FoldedWorkbookPath(pszPath1) == FoldedWorkbookPath(pszPath2);
}

// Both sides are folded before the cut, so "D:/Jobs/a.xlsx" lies in "d:\jobs\". An empty folder
// matches every path.
bool IsPathInFolder(LPCTSTR pszPath, LPCTSTR pszFolder) {
  const CString strFolder = FoldedWorkbookPath(pszFolder);
  return FoldedWorkbookPath(pszPath).Left(strFolder.GetLength()) == strFolder;
}

bool IsWorkbookFile(LPCTSTR pszPath) {
  if (!pszPath || !*pszPath) return false;
  // PathFileExistsW also accepts folders, so the attributes are asked for instead.
  const DWORD nAttributes = GetFileAttributesW(pszPath);
  return nAttributes != INVALID_FILE_ATTRIBUTES && (nAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

COleDateTime GetFileWriteTime(LPCTSTR pszPath) {
  COleDateTime time;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!pszPath || !GetFileAttributesExW(pszPath, GetFileExInfoStandard, &data)) {
    time.SetStatus(COleDateTime::null);
    return time;
  }
  // The whole seconds in local time, then the fraction, which COleDateTime's own
  // conversion drops.
  const ULONGLONG ticks =
      (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
  // File times count 100-nanosecond ticks from 1601, time_t counts seconds from 1970. Ticks of
  // 116444736005000000 give 11644473600 whole seconds, hence time_t 0, and a rest of 5000000
  // ticks, which is 0.5 seconds or 0.5 / 86400 of a day.
  constexpr ULONGLONG kTicksPerSecond = 10000000ull;
  constexpr long long kEpochDifference = 11644473600ll;
  time = static_cast<time_t>(static_cast<long long>(ticks / kTicksPerSecond) - kEpochDifference);
  // A time that did not convert gets no fraction and keeps its status, so callers can see that it
  // is not valid.
  if (time.GetStatus() == COleDateTime::valid)
    time = static_cast<DATE>(time) + static_cast<double>(ticks % kTicksPerSecond) / kTicksPerSecond / 86400;
  return time;
}

bool IsSameLinkDate(const COleDateTime& linkDate, const COleDateTime& fileTime) {
  if (linkDate.GetStatus() != fileTime.GetStatus()) return false;
  // Two dates of the same status other than valid count as equal without a look at their values.
  if (linkDate.GetStatus() != COleDateTime::valid) return true;
  // Dates 0.3 seconds apart are the same moment, dates 0.7 seconds apart are not.
  return std::fabs(static_cast<DATE>(linkDate) - static_cast<DATE>(fileTime)) < kHalfSecond;
}

// True leaves the table out, false lets the update take it. A link that cannot be read is handled
// like an embedded workbook.
bool CheckLinkForUpdate(AcDbObjectId blockId, bool bCheckDate, bool bSkipMissing, bool& bRelocateCancelled) {
  xlslinkinfo link;
  if (!ReadTableLinkById(blockId, link) || CUtiFunc::IsEmbeddedPath(link.WorkbookPath)) {
    acutPrintf(_T("Embedded Gridmere. Skip.\n"));
    return true;
  }
  const CString strResolved = ResolveWorkbookPath(link.WorkbookPath);
  // A path with "*" goes on without a file of that name. Its file time then comes back null, so
  // the table is updated even with bCheckDate.
  if (PathFileExistsW(strResolved) || link.WorkbookPath.Find(_T('*')) >= 0) {
    if (!bCheckDate) return false;
    const COleDateTime fileTime = GetFileWriteTime(strResolved);
    if (fileTime.GetStatus() != COleDateTime::valid) return false;
    if (!IsSameLinkDate(link.LinkDate, fileTime)) return false;
    acutPrintf(_T("\nThis Gridmere object is up to date. Bypass file %s.\n"), link.WorkbookPath.GetString());
    return true;
  }

  // The flag belongs to the caller and lasts from table to table, so one Cancel stops the
  // questions for the rest of the run.
  if (bSkipMissing || bRelocateCancelled) return ReportMissing(link.WorkbookPath);
  CString strQuestion;
  strQuestion.Format(_T("Can't find %s. \nDo you want to relocate the Excel File?"), strResolved.GetString());
  switch (MessageBoxW(adsw_acadMainWnd(), strQuestion, _T("Gridmere"), MB_YESNOCANCEL)) {
    case IDYES:
      // A relocated table is updated without a date check, since the stored date belongs to the
      // earlier workbook.
      if (RelocateWorkbook(blockId, link.WorkbookPath)) return false;
      return ReportMissing(link.WorkbookPath);
    case IDCANCEL:
      bRelocateCancelled = true;
      return ReportMissing(link.WorkbookPath);
    // No leaves out this table alone; the next missing workbook is asked about again.
    default:
      return ReportMissing(link.WorkbookPath);
  }
}
