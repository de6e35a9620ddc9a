#include "SafeFileSave.h"

#include <processthreadsapi.h>
#include <winbase.h>

#include <atomic>

void SaveFileReplacing(LPCTSTR pszPath, const std::function<void(CFile& file)>& write) {
  if (!pszPath || !*pszPath) AfxThrowFileException(CFileException::badPath, ERROR_BAD_PATHNAME, pszPath);
  // Beside the file, so that the move replaces it in one step; named after it with this
  // process's id and a count, so that two writers, in this process or in others, never
  // write into one temporary file.
  static std::atomic<unsigned> s_nCount{0};
  CString strTemp;
  strTemp.Format(_T("%s.%lu-%u.tmp"), pszPath, static_cast<unsigned long>(GetCurrentProcessId()), ++s_nCount);
  // Each failure carries the system's own cause (a missing folder, a full disk) and the
  // name of the file the caller asked for, not that of the temporary file.
  try {
    CFile file(strTemp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary);
    write(file);
    file.Close();
  } catch (CFileException* e) {
    DeleteFileW(strTemp);
    if (e->m_strFileName == strTemp) e->m_strFileName = pszPath;
    throw;
  } catch (...) {
    DeleteFileW(strTemp);
    throw;
  }
  if (!MoveFileExW(strTemp, pszPath, MOVEFILE_REPLACE_EXISTING)) {
    const DWORD dwError = GetLastError();
    DeleteFileW(strTemp);
    CFileException::ThrowOsError(static_cast<LONG>(dwError), pszPath);
  }
}
