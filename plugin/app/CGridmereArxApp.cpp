/*
 * Connects the plug-in to the host: start-up and drawing-load messages come in here, and the
 * command entry functions pass straight on to the functions that do the work. At start-up it sets
 * the registry root, reads options and sees to the menu. If the menu group is missing, a queued
 * Gridmere_LoadMenu command leads to LoadMenu, which loads the menu file and then has InsertMenu
 * place the pull-down. The static functions reach the application object through one shared
 * pointer, set by the constructor.
 */
#include "CGridmereArxApp.h"

#include <acdocman.h>
#include <aced.h>
#include <acutads.h>
#include <shlwapi.h>

#include "AcadFunc.h"
#include "CDocumentLock.h"
#include "CFontMapDlg.h"
#include "CFontMapOptionDlg.h"
#include "GMUtiAcadBuild.h"
#include "CRegistry.h"
#include "GridmereKeys.h"
#include "OptionNames.h"
#include "GridmereModule.h"
#include "GridmereState.h"
#include "HelpCommands.h"
#include "OptionsCommand.h"

namespace {

// The product word: the menu group, the menu file's name and the messages.
const WCHAR* const kProduct = _T("Gridmere");

}  // namespace

CGridmereArxApp* CGridmereArxApp::s_pInstance = nullptr;

CGridmereArxApp::CGridmereArxApp() { s_pInstance = this; }

// Clears the shared pointer only if it still points to this object, so a later instance would keep
// its own registration.
CGridmereArxApp::~CGridmereArxApp() {
  if (s_pInstance == this) s_pInstance = nullptr;
}

// Null before the object is constructed and after it is destroyed, so callers have to test it, as
// LoadMenu does.
CGridmereArxApp* CGridmereArxApp::GetArxApp() { return s_pInstance; }

// The base class handles the message first and its result is what the host gets; nothing done
// afterwards changes it.
AcRx::AppRetCode CGridmereArxApp::On_kInitAppMsg(void* pkt) {
  const AcRx::AppRetCode result = AcRxArxApp::On_kInitAppMsg(pkt);
  m_strAddinName = GetAddinRegistrationName();
  m_strAddinKey = GetAddinKeyName();
  // Has to come before the option reads below, which rely on the root being chosen.
  CRegistry::SetRoot(HKEY_CURRENT_USER, kGridmereCompany);
  CGridmereState::DragMode = OptionNames::GetDword(OptionNames::kDragMode);
  SetFontMapEditor(&EditTableFontMap);
  if (!acedIsMenuGroupLoaded(kProduct)) {
    // The expression is only queued here; the host evaluates it once it is ready for commands,
    // after this message has returned.
    ads_queueexpr(_T("(command \"Gridmere_LoadMenu\")"));
  } else if (OptionNames::GetDword(OptionNames::kActiveMenu) != 0) {
    InsertMenu();
    // The flag is a one-time request: it is reset so that the next start does not insert the
    // pull-down again.
    OptionNames::SetDword(OptionNames::kActiveMenu, 0);
  }
  return result;
}

AcRx::AppRetCode CGridmereArxApp::On_kUnloadAppMsg(void* pkt) { return AcRxArxApp::On_kUnloadAppMsg(pkt); }

// Runs for each drawing the host reports as loaded, and updates its tables only when the option is
// on. The update command calls the same function with null.
AcRx::AppRetCode CGridmereArxApp::On_kLoadDwgMsg(void* pkt) {
  const AcRx::AppRetCode result = AcRxArxApp::On_kLoadDwgMsg(pkt);
  if (OptionNames::GetDword(OptionNames::kAutoUpdateAll) != 0) UpdateTables(_T("X"));
  return result;
}

void CGridmereArxApp::RegisterServerComponents() {}

// Uses the handle given to SetModuleInstance; with a null handle Windows would name the host's
// executable instead. A module at C:\Apps\Gridmere.arx gives C:\Apps\Gridmere.cui.
CString CGridmereArxApp::GetMenuFilePath() const {
  WCHAR szModule[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(m_hInstance, szModule, MAX_PATH);
  // A result equal to the buffer size means the path was cut off, so it is treated like a failure
  // and the caller gets an empty string.
  if (n == 0 || n >= MAX_PATH) return CString();
  PathRemoveFileSpecW(szModule);
  if (!PathAddBackslashW(szModule)) return CString();
  CString strPath;
  strPath.Format(_T("%s%s%s"), szModule, kProduct, _T(".cui"));
  return strPath;
}

bool CGridmereArxApp::InsertMenu() {
  // The host answers RTERROR for positions it does not have; a host with no
  // pull-downs at all would be asked for ever, so the probe stops.
  for (int d = 1; d <= kMaxMenuProbe; ++d) {
    CString strQuery;
    strQuery.Format(_T("P%d.1=?"), d);
    if (acedMenuCmd(strQuery) == RTERROR) continue;
    CString strInsert;
    // Positions 1 and 2 are used as found; from 3 on the menu goes two places further left. If P5
    // is the first to answer, the insertion is at P3; if P3 is, at P1.
    strInsert.Format(_T("P%d=+%s.pop1"), d <= 2 ? d : d - 2, kProduct);
    acedMenuCmd(strInsert);
    return true;
  }
  acutPrintf(_T("\nThe menu bar has no place for the %s menu."), kProduct);
  return false;
}

void CGridmereArxApp::LoadMenu() {
  CGridmereArxApp* pApp = GetArxApp();
  const CString strPath = pApp ? pApp->GetMenuFilePath() : CString();
  if (!strPath.IsEmpty() && PathFileExistsW(strPath)) {
    // The underscore selects the command's global name and the dot its built-in definition. The
    // group must be loaded before InsertMenu, which refers to its pop1.
    acedCommandS(RTSTR, _T("_.menuload"), RTSTR, strPath.GetString(), RTNONE);
    InsertMenu();
  }
  // Testing the group rather than the steps above catches a missing application object, a missing
  // file and a failed load alike.
  if (!acedIsMenuGroupLoaded(kProduct))
    acutPrintf(_T("\nFailed to load the menu and toolbar of %s. Please load %s.cuix from the installation folder of %s manually."),
               kProduct, kProduct, kProduct);
}

VOID CALLBACK CGridmereArxApp::LoadMenuTimerProc(HWND hWnd, UINT, UINT_PTR nIDEvent, DWORD) {
  if (acedIsMenuGroupLoaded(kProduct)) {
    KillTimer(hWnd, nIDEvent);
    return;
  }
  // The newline acts as Enter; without it the command name would stay unfinished at the prompt.
  acDocManager->sendStringToExecute(acDocManager->curDocument(), _T("Gridmere_LoadMenu\n"));
}

void CGridmereArxApp::vtpGridmere_VTP_GRIDMERE_CREATETABLE() { CreateTable(); }

void CGridmereArxApp::vtpGridmere_GRIDMERE_CREATE_TABLE_CL() { CreateTable_CL(); }

void CGridmereArxApp::vtpGridmere_VTP_GRIDMERE_IMPORT_MULTI_TABLES() { ImportMultiTables(); }

void CGridmereArxApp::vtpGridmere_VTP_GRIDMERE_EDITTABLE() { EditTable(); }

void CGridmereArxApp::vtpGridmere_VTP_GRIDMERE_UPDATE() { ShowLiveUpdate(); }

void CGridmereArxApp::vtpGridmere_VTP_GRIDMERE_WEBSITE() { OpenWebPage(nullptr); }

void CGridmereArxApp::vtpGridmere_VTP_GRIDMERE_ABOUT() { ShowAbout(); }

void CGridmereArxApp::vtpGridmere_VTP_GRIDMERE_UPDATETABLE() { UpdateTables(nullptr); }

void CGridmereArxApp::vtpGridmere_VTP_GRIDMERE_SUPPORT() { OpenSupportMail(); }

void CGridmereArxApp::vtpGridmere_VTP_GRIDMERE_FAQ() { OpenWebPage(_T("faq")); }

void CGridmereArxApp::vtpGridmere_VTP_GRIDMERE_NEW() { OpenWebPage(_T("whatsnew")); }

void CGridmereArxApp::vtpGridmere_VTP_GRIDMERE_DEMO() { OpenWebPage(_T("demo")); }

void CGridmereArxApp::vtpGridmere_VTP_GRIDMERE_HELP() { OpenHelpFile(); }

void CGridmereArxApp::vtpGridmere_VTP_GRIDMERE_MANAGELINK() {
  // The lock lives until the function returns and so covers the whole call. The repath and
  // auto-update commands below do the same.
  CDocumentLock lock;
  ManageLink();
}

void CGridmereArxApp::vtpGridmere_GRIDMERE_REPATH_CL() {
  CDocumentLock lock;
  Repath_CL();
}

void CGridmereArxApp::vtpGridmere_VTP_GRIDMERE_AUTOUPDATE() {
  CDocumentLock lock;
  AutoUpdate();
}

void CGridmereArxApp::vtpGridmere_GRIDMERE_FONTMAP() { ShowFontMapOptions(); }

void CGridmereArxApp::vtpGridmere_GRIDMERE_CREATE_ANNOTATION() { CreateAnnotation(); }

void CGridmereArxApp::vtpGridmere_GRIDMERE_UPDATE_ANNOTATION() { UpdateAnnotation(nullptr); }

void CGridmereArxApp::vtpGridmere_GRIDMERE_OPTIONS() { ShowOptions(); }

void CGridmereArxApp::vtpGridmere_GRIDMERE_LOADMENU() { LoadMenu(); }

void CGridmereArxApp::vtpGridmere_GRIDMERE_TEST() {}
