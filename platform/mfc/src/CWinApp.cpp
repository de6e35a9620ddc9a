/*
 * Keeps the current module state of each thread, links an application object with its module, and
 * runs a DLL's start and end. AfxGetApp and the object count both go through the current state, so
 * their answers depend on which module the thread has switched to.
 */
#include <afxwin.h>

#include <atomic>

namespace {

AFX_MODULE_STATE g_programState;
thread_local AFX_MODULE_STATE* t_currentState = nullptr;

}  // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

AFX_MODULE_STATE* AfxGetModuleState() { return t_currentState ? t_currentState : &g_programState; }

AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* pState) {
  AFX_MODULE_STATE* previous = AfxGetModuleState();
  // The program's state is stored as null, which AfxGetModuleState reads as the default. The
  // previous state is returned so that the caller can put it back.
  t_currentState = pState == &g_programState ? nullptr : pState;
  return previous;
}

void CWinApp::Attach(AFX_MODULE_STATE* pState, LPCTSTR lpszAppName) {
  m_pModuleState = pState;
  pState->m_pCurrentWinApp = this;
  m_hInstance = pState->m_hCurrentInstanceHandle;
  if (lpszAppName) {
    m_strAppName = lpszAppName;
    // This pointer, and the module state's copy of it, point into m_strAppName, so that string
    // must not change without setting both again.
    m_pszAppName = m_strAppName.GetString();
    pState->m_lpszCurrentAppName = m_pszAppName;
  }
}

void CWinApp::NameAfterModule(HINSTANCE hInstance) {
  // A name given to Attach takes precedence over the file name.
  if (m_pszAppName || !m_pModuleState) return;
  WCHAR path[MAX_PATH] = {};
  WCHAR name[_MAX_FNAME] = {};
  DWORD length = ::GetModuleFileNameW(hInstance, path, MAX_PATH);
  // A length of MAX_PATH means the path was cut off, so no name is taken from it.
  if (length == 0 || length >= MAX_PATH) return;
  _wsplitpath(path, nullptr, nullptr, name, nullptr);
  m_strAppName = name;
  m_pszAppName = m_strAppName.GetString();
  m_pModuleState->m_lpszCurrentAppName = m_pszAppName;
}

CWinApp::~CWinApp() {
  // Another application object may have taken over the module state, and its entries must stay.
  if (m_pModuleState && m_pModuleState->m_pCurrentWinApp == this) {
    m_pModuleState->m_pCurrentWinApp = nullptr;
    m_pModuleState->m_lpszCurrentAppName = nullptr;
  }
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }

BOOL AfxDllMainFor(AFX_MODULE_STATE* pModuleState, HINSTANCE hInstance, DWORD dwReason) {
  if (!pModuleState) return FALSE;
  // Makes the DLL's state current until this function returns, so that AfxGetApp inside
  // InitInstance finds the DLL's object.
  AFX_MANAGE_STATE(pModuleState)
  CWinApp* app = pModuleState->m_pCurrentWinApp;
  if (dwReason == DLL_PROCESS_ATTACH) {
    pModuleState->m_hCurrentInstanceHandle = hInstance;
    pModuleState->m_hCurrentResourceHandle = hInstance;
    pModuleState->m_bDLL = TRUE;
    if (app) {
      app->m_hInstance = hInstance;
      app->NameAfterModule(hInstance);
      // A FALSE from here makes loading the DLL fail.
      return app->InitInstance();
    }
  } else if (dwReason == DLL_PROCESS_DETACH && app) {
    app->ExitInstance();
  }
  return TRUE;
}

// Lock and unlock must run under the same module state, or the counts of two modules drift apart.
void AfxOleLockApp() { __atomic_add_fetch(&AfxGetModuleState()->m_nObjectCount, 1, __ATOMIC_SEQ_CST); }

void AfxOleUnlockApp() { __atomic_sub_fetch(&AfxGetModuleState()->m_nObjectCount, 1, __ATOMIC_SEQ_CST); }

HRESULT AfxDllCanUnloadNow() {
  return __atomic_load_n(&AfxGetModuleState()->m_nObjectCount, __ATOMIC_SEQ_CST) == 0 ? S_OK : S_FALSE;
}

LRESULT CWinApp::ProcessWndProcException(CException* e, const MSG* pMsg) { return AfxProcessWndProcException(e, pMsg); }

LRESULT AfxProcessWndProcException(CException* e, const MSG* pMsg) {
  if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) e->ReportError(MB_ICONEXCLAMATION | MB_OK);
  // A result of -1 for WM_CREATE makes the window's creation fail.
  return pMsg && pMsg->message == WM_CREATE ? -1 : 0;
}
