/*
 * Answers which instance handle, resource handle and application name the current module uses, and
 * shows message boxes under that name. The module state is asked first, and what it lacks comes
 * from process-wide values or from the program itself. The overload taking a string ID loads the
 * text and hands it to the text overload, which picks the owner window.
 */
#include <afxwin.h>
#include <gm/Utf.h>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

std::atomic<HINSTANCE> g_resourceHandle{nullptr};
std::mutex g_nameMutex;
CString g_appName;

}  // namespace

IMPLEMENT_DYNAMIC(CUserException, CSimpleException)

void AfxThrowUserException() { throw new CUserException; }

HINSTANCE AfxGetInstanceHandle() {
  HINSTANCE module = AfxGetModuleState()->m_hCurrentInstanceHandle;
  return module ? module : ::GetModuleHandleW(nullptr);
}

// A module's state keeps its own resource handle; the program's is process-wide.
HINSTANCE AfxGetResourceHandle() {
  AFX_MODULE_STATE* state = AfxGetModuleState();
  if (state->m_hCurrentResourceHandle) return state->m_hCurrentResourceHandle;
  HINSTANCE handle = g_resourceHandle.load();
  return handle ? handle : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE hInstResource) {
  AFX_MODULE_STATE* state = AfxGetModuleState();
  // A state with its own instance handle belongs to a module, so only that module's resources
  // change; otherwise the process-wide handle is set.
  if (state->m_hCurrentInstanceHandle) state->m_hCurrentResourceHandle = hInstResource;
  else g_resourceHandle = hInstResource;
}

HINSTANCE AfxFindResourceHandle(LPCTSTR, LPCTSTR) { return AfxGetResourceHandle(); }

LPCTSTR AfxGetAppName() {
  if (LPCTSTR moduleName = AfxGetModuleState()->m_lpszCurrentAppName) return moduleName;
  std::lock_guard lock(g_nameMutex);
  // Worked out on first use and then kept; setting a null or empty name makes the next call derive
  // it from the program's path again.
  if (g_appName.IsEmpty()) {
    WCHAR path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    WCHAR name[_MAX_FNAME] = {};
    _wsplitpath(path, nullptr, nullptr, name, nullptr);
    g_appName = name;
  }
  return g_appName.GetString();
}

void AfxSetAppName(LPCTSTR lpszAppName) {
  std::lock_guard lock(g_nameMutex);
  g_appName = lpszAppName ? lpszAppName : _T("");
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT) {
  // The box belongs to the window the person works in (a modal dialog's, when one is open).
  HWND owner = ::GetActiveWindow();
  HWND focus = ::GetFocus();
  // With no active window, the owner is found by climbing from the focused control past its
  // WS_CHILD parents to a top-level window.
  if (!owner && focus) {
    owner = focus;
    while (::GetWindowLongPtrW(owner, GWL_STYLE) & WS_CHILD) owner = ::GetParent(owner);
  }
  return ::MessageBoxW(owner, lpszText, AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  CString text;
  // A missing string is only logged; the box is still shown.
  if (!text.LoadString(nIDPrompt))
    std::fprintf(stderr, "gridmere mfc: AfxMessageBox: string %u is not among the resources\n", nIDPrompt);
  return AfxMessageBox(text, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}
