// The class library's global functions for windows and resources.
#pragma once
#include <afx/CString.h>
#include <windows.h>

// The module whose resources dialogs, strings and menus come from; by default the
// program. The CAD host's document manager switches it for its modules.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
// The program's instance.
HINSTANCE AfxGetInstanceHandle();
// The module that holds the resource (the resource handle's module).
HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);
// The application's name, the caption of the framework's message boxes: the
// program's file name without folder and extension unless the host sets another.
LPCTSTR AfxGetAppName();
void AfxSetAppName(LPCTSTR lpszAppName);

// A message box owned by the active window, captioned with the application's name.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text of a string resource; an empty box (and a line on stderr) when it is missing.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// The user's refusal: thrown by the data exchange after it has told the person.
class CUserException : public CSimpleException {
  DECLARE_DYNAMIC(CUserException)
 protected:
  LPCWSTR Message() const override { return _T("The operation was stopped."); }
};
[[noreturn]] void AfxThrowUserException();
