// A module with a window class of its own, registered with the module's handle: the
// program finds its window by class and caption and sends it records.
#include <windows.h>

#include <string>

namespace {

HINSTANCE g_hModule = nullptr;
std::string g_received;

LRESULT CALLBACK ModuleProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COPYDATA) {
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    g_received.assign(static_cast<const char*>(cds->lpData), cds->cbData);
    return 1;
  }
  return DefWindowProcW(hWnd, msg, wParam, lParam);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD, LPVOID) {
  g_hModule = hinstDLL;
  return TRUE;
}

extern "C" HWND GmCreateModuleWindow(LPCWSTR pszCaption) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = ModuleProc;
  wc.hInstance = g_hModule;
  wc.lpszClassName = u"GmModuleWindow";
  RegisterClassW(&wc);
  return CreateWindowW(u"GmModuleWindow", pszCaption, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, g_hModule, nullptr);
}

extern "C" const char* GmModuleReceived() { return g_received.c_str(); }
