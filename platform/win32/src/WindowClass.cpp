// Window classes: a name (or its atom), a window procedure and the size of the
// extra bytes every window of the class carries.
#include <tchar.h>
#include <windows.h>

#include "WindowState.h"

namespace {

// Both public register functions end here. The checks, the new atom and the insertion share one
// lock, so two threads cannot register the same name at once.
ATOM Register(UINT style, WNDPROC proc, int cbWndExtra, HINSTANCE hInstance, LPCWSTR name) {
  // A pointer value up to 0xFFFF is an atom, not text, so this test must come before *name is
  // read.
  if (!proc || !name || reinterpret_cast<uintptr_t>(name) <= 0xFFFF || !*name || cbWndExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto& state = gm::win::State();
  std::lock_guard lock(state.mutex);
  const HINSTANCE module = gm::win::ModuleOrProgram(hInstance);
  for (const auto& cls : state.classes) {
    // Two modules may use the same name for their own classes, unless the one already registered
    // is global.
    if (_wcsicmp(cls->name.c_str(), name) == 0 && (cls->hInstance == module || (cls->style & CS_GLOBALCLASS))) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  // 0xFFFF is not handed out: the 16-bit counter would wrap to 0, the failure value. From 0xC000
  // to 0xFFFE there are 16383 numbers for classes and messages together.
  if (state.nextAtom == 0xFFFF) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  auto cls = std::make_shared<gm::win::ClassRecord>();
  cls->name = name;
  cls->atom = state.nextAtom++;
  cls->style = style;
  cls->proc = proc;
  cls->cbWndExtra = cbWndExtra;
  cls->hInstance = module;
  state.classes.push_back(cls);
  return cls->atom;
}

}  // namespace

ATOM RegisterClassW(const WNDCLASSW* lpWndClass) {
  if (!lpWndClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Register(lpWndClass->style, lpWndClass->lpfnWndProc, lpWndClass->cbWndExtra, lpWndClass->hInstance,
                  lpWndClass->lpszClassName);
}

ATOM RegisterClassExW(const WNDCLASSEXW* lpWndClass) {
  if (!lpWndClass || lpWndClass->cbSize != sizeof(WNDCLASSEXW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Register(lpWndClass->style, lpWndClass->lpfnWndProc, lpWndClass->cbWndExtra, lpWndClass->hInstance,
                  lpWndClass->lpszClassName);
}

BOOL UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance) {
  auto& state = gm::win::State();
  std::lock_guard lock(state.mutex);
  auto cls = gm::win::FindClassLocked(lpClassName, hInstance);
  if (!cls) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // CreateWindowExW raises this count and Forget lowers it, so a window still handling its last
  // messages counts too.
  if (cls->windowCount > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  std::erase(state.classes, cls);
  return TRUE;
}

UINT RegisterWindowMessageW(LPCWSTR lpString) {
  if (!lpString || !*lpString) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string key(lpString);
  // Upper-casing the key gives "MyEvent" and "MYEVENT" the same number; a repeated text returns
  // its earlier one.
  for (auto& c : key) c = towupper16(c);
  auto& state = gm::win::State();
  std::lock_guard lock(state.mutex);
  auto it = state.registeredMessages.find(key);
  if (it != state.registeredMessages.end()) return it->second;
  if (state.nextAtom == 0xFFFF) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  const UINT message = state.nextAtom++;
  state.registeredMessages.emplace(std::move(key), message);
  return message;
}
