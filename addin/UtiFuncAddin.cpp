// The members of CUtiFunc that only the add-in has: folders, a number box and the
// debugger trace.
#include <afxwin.h>
#include <objbase.h>
#include <shlobj.h>

#include "UtiFunc.h"

CString CUtiFunc::GetDocumentsFolder() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState())
  IMalloc* pMalloc = nullptr;
  if (FAILED(SHGetMalloc(&pMalloc)) || !pMalloc) return _T(".\\");
  CString strFolder;
  LPITEMIDLIST pidl = nullptr;
  WCHAR szPath[MAX_PATH] = {};
  bool bFound = SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_PERSONAL, &pidl)) && pidl &&
                SHGetPathFromIDListW(pidl, szPath);
  if (pidl) pMalloc->Free(pidl);
  pMalloc->Release();
  if (!bFound) return _T(".\\");
  strFolder = szPath;
  AddBackslash(strFolder);
  return strFolder;
}

void CUtiFunc::AddBackslash(CString& strPath) {
  if (strPath.IsEmpty() || strPath[strPath.GetLength() - 1] != _T('\\')) strPath += _T('\\');
}

void CUtiFunc::ShowNumber(unsigned long nNumber) {
  CString strText;
  strText.Format(_T("%ld"), static_cast<long>(nNumber));
  AfxMessageBox(strText);
}

void CUtiFunc::TraceText(const CString& strText) {
  // The debugger gets at most 4095 characters, as the fixed buffer allowed.
  ::OutputDebugStringW(strText.Left(4095));
}
