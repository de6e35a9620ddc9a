// The module's entry: the ATL module and its object map, the application object, the
// library entry and the four exports of an in-process COM server.
#include <afxwin.h>
#include <atlbase.h>
#include <atlcom.h>

#include "CGridmereApp.h"
#include "CXGMAddin.h"

CComModule _Module;

BEGIN_OBJECT_MAP(ObjectMap)
OBJECT_ENTRY(CLSID_XGMAddin, CXGMAddin)
END_OBJECT_MAP()

CGridmereApp theApp;

BEGIN_MESSAGE_MAP(CGridmereApp, CWinApp)
END_MESSAGE_MAP()

BOOL CGridmereApp::InitInstance() {
  _Module.Init(ObjectMap, m_hInstance, &LIBID_GRIDMERELib);
  return CWinApp::InitInstance();
}

int CGridmereApp::ExitInstance() {
  _Module.Term();
  return CWinApp::ExitInstance();
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) { return AfxDllMain(hInstance, dwReason); }

STDAPI DllCanUnloadNow() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState())
  return AfxDllCanUnloadNow() == S_OK && _Module.GetLockCount() == 0 ? S_OK : S_FALSE;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) { return _Module.GetClassObject(rclsid, riid, ppv); }

STDAPI DllRegisterServer() { return _Module.RegisterServer(TRUE); }

STDAPI DllUnregisterServer() { return _Module.UnregisterServer(TRUE); }
