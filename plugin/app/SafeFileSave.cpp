#include "SafeFileSave.h"

#include <shlwapi.h>
#include <winbase.h>

void SaveFileReplacing(LPCTSTR pszPath, const std::function<void(CFile& file)>& write) {
  WCHAR szFolder[MAX_PATH] = {};
  WCHAR szTemp[MAX_PATH] = {};
  if (!pszPath || wcscpy_s(szFolder, MAX_PATH, pszPath) != 0)
    AfxThrowFileException(CFileException::badPath, ERROR_BAD_PATHNAME, pszPath);
  PathRemoveFileSpecW(szFolder);
  if (!*szFolder) wcscpy_s(szFolder, MAX_PATH, _T("."));
  // Each failure carries the system's own cause (a missing folder, a full disk), not
  // one word for all of them.
  if (!GetTempFileNameW(szFolder, _T("GRM"), 0, szTemp)) {
    const DWORD dwError = GetLastError();
    // A folder that is not there: the path names none.
    CFileException::ThrowOsError(static_cast<LONG>(dwError == ERROR_DIRECTORY ? ERROR_PATH_NOT_FOUND : dwError), pszPath);
  }
  try {
    CFile file(szTemp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary);
    write(file);
    file.Close();
  } catch (...) {
    DeleteFileW(szTemp);
    throw;
  }
  if (!MoveFileExW(szTemp, pszPath, MOVEFILE_REPLACE_EXISTING)) {
    const DWORD dwError = GetLastError();
    DeleteFileW(szTemp);
    CFileException::ThrowOsError(static_cast<LONG>(dwError), pszPath);
  }
}
