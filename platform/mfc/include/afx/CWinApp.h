// CWinApp and the class library's module state. Each module (the program, each DLL
// built with the class library) has its own state: its instance and resource
// handles and its application object. AFX_MANAGE_STATE switches the thread to a
// module's state for a scope, so resources, the application and the framework's
// message boxes are that module's.
#pragma once
#include <afx/CCmdTarget.h>
#include <afx/CString.h>
#include <windows.h>

class CWinApp;
class CException;

struct AFX_MODULE_STATE {
  HINSTANCE m_hCurrentInstanceHandle = nullptr;
  HINSTANCE m_hCurrentResourceHandle = nullptr;
  CWinApp* m_pCurrentWinApp = nullptr;
  LPCTSTR m_lpszCurrentAppName = nullptr;
  BOOL m_bDLL = FALSE;
  LONG m_nObjectCount = 0;  // AfxOleLockApp's locks, which keep a DLL loaded
};

// The thread's current module state (the program's when no other is switched in).
AFX_MODULE_STATE* AfxGetModuleState();
// Makes pState current; the previous one comes back.
AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* pState);

// The module state of the module that includes this header: every module gets its
// own, with the module's handle found from the state's own address.
__attribute__((visibility("hidden"))) inline AFX_MODULE_STATE* AfxGetStaticModuleState() {
  static AFX_MODULE_STATE state;
  if (!state.m_hCurrentInstanceHandle) {
    HMODULE module = nullptr;
    if (::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             reinterpret_cast<LPCWSTR>(&state), &module)) {
      state.m_hCurrentInstanceHandle = module;
      state.m_hCurrentResourceHandle = module;
      state.m_bDLL = module != ::GetModuleHandleW(nullptr);
    }
  }
  return &state;
}

class AFX_MAINTAIN_STATE2 {
 public:
  explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pModuleState) : m_pPrevModuleState(AfxSetModuleState(pModuleState)) {}
  ~AFX_MAINTAIN_STATE2() { AfxSetModuleState(m_pPrevModuleState); }
  AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
  AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

 private:
  AFX_MODULE_STATE* m_pPrevModuleState;
};
#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p);

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)
 public:
  // The application object of the module that constructs it.
  __attribute__((visibility("hidden"))) explicit CWinApp(LPCTSTR lpszAppName = nullptr) {
    Attach(AfxGetStaticModuleState(), lpszAppName);
  }
  ~CWinApp() override;

  virtual BOOL InitInstance();
  virtual int ExitInstance();
  // An exception that escaped a message handler: reported (a CUserException has
  // already told the person) and the program goes on; the message's result is -1
  // for WM_CREATE, else 0. The caller deletes the exception.
  virtual LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);

  HINSTANCE m_hInstance = nullptr;
  LPCTSTR m_pszAppName = nullptr;

 private:
  friend BOOL AfxDllMainFor(AFX_MODULE_STATE*, HINSTANCE, DWORD);
  void Attach(AFX_MODULE_STATE* pState, LPCTSTR lpszAppName);
  // Without a name of its own the application is named after its module's file.
  void NameAfterModule(HINSTANCE hInstance);
  AFX_MODULE_STATE* m_pModuleState = nullptr;
  CString m_strAppName;
};

CWinApp* AfxGetApp();
// The default handling of an exception that escaped a message handler (above).
LRESULT AfxProcessWndProcException(CException* e, const MSG* pMsg);

// The class library's side of a DLL's entry point: at attach the module's
// application object runs InitInstance in the module's state (FALSE from it fails
// the load), at detach ExitInstance.
BOOL AfxDllMainFor(AFX_MODULE_STATE* pModuleState, HINSTANCE hInstance, DWORD dwReason);
__attribute__((visibility("hidden"))) inline BOOL AfxDllMain(HINSTANCE hInstance, DWORD dwReason) {
  return AfxDllMainFor(AfxGetStaticModuleState(), hInstance, dwReason);
}

// Locks that keep a DLL's objects alive; DllCanUnloadNow asks AfxDllCanUnloadNow.
void AfxOleLockApp();
void AfxOleUnlockApp();
// S_OK when the current module holds no locks, else S_FALSE.
HRESULT AfxDllCanUnloadNow();
