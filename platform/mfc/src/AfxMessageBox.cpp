#include <afxwin.h>

namespace {

// The class library captions its boxes with the application's name.
CString ApplicationName() {
  WCHAR path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  CString name(path, static_cast<int>(length < MAX_PATH ? length : 0));
  int slash = name.ReverseFind(_T('/'));
  name = name.Mid(slash + 1);
  int dot = name.ReverseFind(_T('.'));
  return dot > 0 ? name.Left(dot) : name;
}

}  // namespace

int AfxMessageBox(LPCWSTR lpszText, UINT nType, UINT nIDHelp) {
  (void)nIDHelp;  // there is no help to show
  return MessageBoxW(nullptr, lpszText, ApplicationName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  CString text;
  text.LoadString(nIDPrompt);
  return AfxMessageBox(text, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}
