/*
 * Writes the trace of an import as text, line by line. Open creates the file and its header if the
 * option asks for it; AddEntry shortens a path and hands it to AddMessage. Both do nothing while
 * no file is open, so callers need no check of their own. File exceptions are reported and end
 * here instead of reaching the import.
 */
#include "CLogFile.h"

#include <afxwin.h>
#include <tchar.h>

#include <ctime>

#include "AddinKeys.h"
#include "OptionNames.h"

namespace {

constexpr const WCHAR* kProductName = _T("Gridmere");
constexpr const WCHAR* kProductVersion = _T("5.7.0.0");

}  // namespace

CLogFile::~CLogFile() {
  if (!IsOpen()) return;
  try {
    CString strLine;
    strLine.Format(_T("Session end: %s\n"), TimeStamp().GetString());
    Write(strLine);
    // The lines were only handed to the system as they came; the finished trace goes
    // to the disk once, here.
    m_file.CFile::Flush();
    m_file.Close();
  } catch (CFileException* e) {
    e->ReportError();
    e->Delete();
  }
  // Also reached after a failed write: Abort closes what Close could not, throws nothing and does
  // nothing on a closed file.
  m_file.Abort();
}

CString CLogFile::TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  WCHAR szTime[128] = {};
  wcsftime(szTime, 128, _T("%B %d, %Y %H:%M:%S"), &local);
  return szTime;
}

void CLogFile::Write(const CString& strText) {
  m_file.WriteString(strText);
  // Empties the stream's buffer after each text, so that the lines so far are not lost with the
  // process.
  m_file.Flush();
}

int CLogFile::Open(LPCTSTR pszPath) {
  // The root must be set before the option below is read.
  SetAddinRegistryRoot();
  // Here 1 means that nothing failed, not that a file is open; IsOpen tells the two apart.
  if (OptionNames::GetDword(OptionNames::kLogImport) == 0) return 1;
  // Each import starts its own trace; one still open from an earlier import ends here.
  if (IsOpen()) m_file.Abort();
  CFileException error;
  if (!m_file.Open(pszPath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary, &error)) {
    error.ReportError();
    return 0;
  }
  try {
    m_file.SeekToEnd();
    CString strHeader;
    strHeader.Format(_T("Product: %s.\r\nVersion %s.\r\nSession start: %s\r\n"), kProductName, kProductVersion,
                     TimeStamp().GetString());
    Write(strHeader);
  } catch (CFileException* e) {
    e->ReportError();
    e->Delete();
    m_file.Abort();
    return 0;
  }
  return 1;
}

void CLogFile::AddEntry(LPCTSTR pszText, int nNumber) {
  if (!IsOpen()) return;
  CString strText(pszText ? pszText : _T(""));
  WCHAR szName[_MAX_FNAME] = {};
  WCHAR szExt[_MAX_EXT] = {};
  CString strName = strText;
  // "C:\src\Import.cpp" is logged as "Import", while a workbook path or a text without an
  // extension stays whole.
  if (_wsplitpath_s(strText, nullptr, 0, nullptr, 0, szName, _MAX_FNAME, szExt, _MAX_EXT) == 0 && szExt[0] &&
      _wcsicmp(szExt, _T(".xls")) != 0 && _wcsicmp(szExt, _T(".xlsx")) != 0)
    strName = szName;
  AddMessage(strName, nNumber);
}

void CLogFile::AddMessage(LPCTSTR pszText, int nNumber) {
  if (!IsOpen()) return;
  try {
    CString strLine;
    strLine.Format(_T("%s: %d\r\n"), pszText ? pszText : _T(""), nNumber);
    Write(strLine);
  } catch (CFileException* e) {
    e->ReportError();
    e->Delete();
  }
}
