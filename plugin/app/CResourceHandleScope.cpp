#include "CResourceHandleScope.h"

#include <acdocman.h>
#include <afxwin.h>

#include "CGridmereArxApp.h"

CResourceHandleScope::CResourceHandleScope() {
  // The application's handle, or the class library's own while the module has none.
  CGridmereArxApp* pApp = CGridmereArxApp::GetArxApp();
  HINSTANCE hInstance = pApp && pApp->GetModuleInstance() ? pApp->GetModuleInstance() : AfxGetInstanceHandle();
  acDocManager->pushResourceHandle(hInstance);
}

CResourceHandleScope::~CResourceHandleScope() { RestoreResourceHandle(); }

void RestoreResourceHandle() { acDocManager->popResourceHandle(); }
