// The bodies of the web, help and support commands. Pages, the help file and the
// mail are handed to the shell; what becomes of them is the shell's business.
#pragma once
#include <afx.h>

// The maker's home page (null) or the page of that name ("faq", "whatsnew", "demo").
void OpenWebPage(LPCTSTR pszPage);
// "Gridmere.chm" in the plug-in module's folder.
void OpenHelpFile();
// A new mail to the maker's support with the system's versions in its body.
void OpenSupportMail();
// The mail's address with its body escaped as a mailto address needs it.
CString MakeSupportMail(LPCTSTR pszOs, LPCTSTR pszHost, LPCTSTR pszExcel);
// The About and the check-for-update dialogs, modal over the host's main frame.
void ShowAbout();
void ShowLiveUpdate();
