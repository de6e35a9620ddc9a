// AfxMessageBox: a message box captioned with the application's name (the program's
// file name without its extension), answered like MessageBoxW.
#pragma once
#include <afx/CString.h>
#include <winuser.h>

int AfxMessageBox(LPCWSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text of a string resource.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));
