#include "FontMapFile.h"

#include <shlwapi.h>
#include <winbase.h>

FontMapFileStatus ReadFontMapFile(CArchive& ar, ExcelFontMapArray& fontMap) {
  fontMap.RemoveAll();
  CString strHeader;
  int nVersion = 0;
  ar >> strHeader;
  if (strHeader.CompareNoCase(kFontMapFileHeader) != 0) return FontMapFileStatus::kNotAFontMap;
  ar >> nVersion;
  if (nVersion > kFontMapFileVersion) return FontMapFileStatus::kNotAFontMap;
  // Read into a map of its own: a file that ends among the entries gives none.
  ExcelFontMapArray loaded;
  loaded.Serialize(ar);
  fontMap = loaded;
  return FontMapFileStatus::kLoaded;
}

FontMapFileStatus LoadFontMapFile(LPCTSTR pszPath, ExcelFontMapArray& fontMap) {
  fontMap.RemoveAll();
  CFile file(pszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary);
  CArchive ar(&file, CArchive::load);
  return ReadFontMapFile(ar, fontMap);
}

void SaveFontMapFile(LPCTSTR pszPath, const ExcelFontMapArray& fontMap) {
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
    CArchive ar(&file, CArchive::store);
    ExcelFontMapArray image(fontMap);
    ar << CString(kFontMapFileHeader) << kFontMapFileVersion;
    image.Serialize(ar);
    ar.Close();
    file.Close();
  } catch (CException*) {
    DeleteFileW(szTemp);
    throw;
  }
  if (!MoveFileExW(szTemp, pszPath, MOVEFILE_REPLACE_EXISTING)) {
    const DWORD dwError = GetLastError();
    DeleteFileW(szTemp);
    AfxThrowFileException(CFileException::accessDenied, static_cast<LONG>(dwError), pszPath);
  }
}
