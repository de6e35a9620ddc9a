/*
 * Carries out the help commands: web pages, the help file and the support mail are handed to the
 * shell through Open, while the About and Live Update boxes run as modal dialogs. The mail is
 * built in two steps, the body filled in first and then encoded as a whole, so that it forms one
 * part of the mailto address.
 */
#include "HelpCommands.h"

#include <rxmfcapi.h>
#include <shellapi.h>

#include "CAboutDlg.h"
#include "CGridmereArxApp.h"
#include "CLiveUpdateDlg.h"
#include "CMakerSite.h"
#include "CResourceHandleScope.h"
#include "ExcelUtils.h"
#include "GridmereProduct.h"
#include "UtiFunc.h"

#include <gm/Utf.h>

namespace {

// Line breaks are "\r\n", escaped with the rest of the body.
const WCHAR* const kMailBody =
    _T(" Please provide the following info to help us troubleshooting. Thanks. \r\n")
    _T(" Operation System: %s \r\n")
    _T(" CAD Platform Version: %s \r\n")
    _T(" Excel Version: %s \r\n")
    _T(" Product: %s \r\n")
    _T(" Product Version: %s \r\n")
    _T(" Problem Description: (Step by Step) \r\n")
    _T(" Screenshot(s): (Optional) \r\n")
    _T(" Please attach sample files (.dwg and/or .xls) to help us troubleshooting if applicable. \r\n")
    _T(" We will working on your problem and give you answers ASAP.");

// Every byte of the UTF-8 text but the unreserved characters as %XX, so that no
// text of the system's (an Excel version, an operating system's name) can end the
// body or add a header to the mail.
CString PercentEncode(const CString& strText) {
  static const char kHex[] = "0123456789ABCDEF";
  CString strEncoded;
  // Works on bytes, not characters: "é" is C3 A9 in UTF-8 and gives "%C3%A9", and a line feed,
  // byte 10, splits into 0 and 10 and gives "%0A".
  for (unsigned char c : gm::ToUtf8(strText.GetString())) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      strEncoded.AppendChar(static_cast<WCHAR>(c));
    } else {
      strEncoded.AppendChar(u'%');
      strEncoded.AppendChar(static_cast<WCHAR>(kHex[c >> 4]));
      strEncoded.AppendChar(static_cast<WCHAR>(kHex[c & 15]));
    }
  }
  return strEncoded;
}

void Open(LPCTSTR pszTarget) { ::ShellExecuteW(nullptr, _T("open"), pszTarget, nullptr, nullptr, SW_SHOWNORMAL); }

}  // namespace

void OpenWebPage(LPCTSTR pszPage) { Open(pszPage ? CMakerSite::GetPage(pszPage) : CMakerSite::GetHomePage()); }

void OpenHelpFile() {
  CGridmereArxApp* pApp = CGridmereArxApp::GetArxApp();
  WCHAR szModule[MAX_PATH] = {};
  const DWORD n = ::GetModuleFileNameW(pApp ? pApp->GetModuleInstance() : nullptr, szModule, MAX_PATH);
  // 0 means the call failed, and a length of MAX_PATH that the path was cut off; neither gives a
  // usable folder.
  if (n == 0 || n >= MAX_PATH) return;
  WCHAR szDrive[_MAX_DRIVE] = {};
  WCHAR szDir[_MAX_DIR] = {};
  _wsplitpath(szModule, szDrive, szDir, nullptr, nullptr);
  CString strPath;
  strPath.Format(_T("%s%sGridmere.chm"), szDrive, szDir);
  Open(strPath);
}

CString MakeSupportMail(LPCTSTR pszOs, LPCTSTR pszHost, LPCTSTR pszExcel) {
  CString strBody;
  // The arguments must follow the order of the five %s in kMailBody.
  strBody.Format(kMailBody, pszOs, pszHost, pszExcel, kProductName, kProductVersion);
  return CString(_T("mailto:")) + kSupportAddress + _T("?body=") + PercentEncode(strBody);
}

void OpenSupportMail() {
  const CString strExcel = ExcelUtils::GetExcelVersion();
  Open(MakeSupportMail(CUtiFunc::GetOsName(), CUtiFunc::GetHostVersionText(), strExcel));
}

void ShowAbout() {
  // Declared before the dialog, so the scope is still in force while the dialog is built, shown
  // and destroyed.
  CResourceHandleScope resources;
  CAboutDlg dlg(acedGetAcadFrame());
  dlg.DoModal();
}

void ShowLiveUpdate() {
  CResourceHandleScope resources;
  CLiveUpdateDlg dlg(acedGetAcadFrame());
  dlg.DoModal();
}
