#include "DrawingFolder.h"

#include <dbapserv.h>
#include <dbmain.h>

CString GetDrawingFileName() {
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  const ACHAR* pszFile = nullptr;
  if (!pDb || pDb->getFilename(pszFile) != Acad::eOk || !pszFile) return CString();
  return pszFile;
}

CString GetDrawingFolder() {
  CString strFolder = GetDrawingFileName();
  if (strFolder.IsEmpty()) return CString();
  // Both separators are paths' separators here; the folder ends with the platform's.
  strFolder.Replace(_T('\\'), _T('/'));
  const int nLast = strFolder.ReverseFind(_T('/'));
  return nLast < 0 ? CString() : strFolder.Left(nLast + 1);
}
