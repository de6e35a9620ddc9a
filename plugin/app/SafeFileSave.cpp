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
  if (!GetTempFileNameW(szFolder, _T("GRM"), 0, szTemp))
    AfxThrowFileException(CFileException::accessDenied, static_cast<LONG>(GetLastError()), pszPath);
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
    AfxThrowFileException(CFileException::accessDenied, static_cast<LONG>(dwError), pszPath);
  }
}
