// Cursors and icons: system cursors are fixed handles, a module's cursor or icon is
// its resource's handle; the current cursor is remembered for GetCursor.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdint>

namespace {

std::atomic<HCURSOR> g_current{nullptr};

// The system cursors' handles: the addresses of these bytes, one per cursor.
const char kSystemCursors[5] = {};
const uintptr_t kSystemIds[5] = {32512, 32513, 32514, 32515, 32649};

}  // namespace

HCURSOR LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName) {
  if (!hInstance && IS_INTRESOURCE(lpCursorName)) {
    for (size_t i = 0; i < std::size(kSystemIds); ++i)
      if (reinterpret_cast<uintptr_t>(lpCursorName) == kSystemIds[i])
        return reinterpret_cast<HCURSOR>(const_cast<char*>(&kSystemCursors[i]));
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  HRSRC resource = FindResourceW(hInstance, lpCursorName, RT_GROUP_CURSOR);
  return resource ? reinterpret_cast<HCURSOR>(resource) : nullptr;
}

HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName) {
  if (!hInstance && IS_INTRESOURCE(lpIconName)) {
    std::fprintf(stderr, "gridmere win32: LoadIconW of a system icon is not implemented\n");
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return nullptr;
  }
  return reinterpret_cast<HICON>(FindResourceW(hInstance, lpIconName, RT_GROUP_ICON));
}

HCURSOR SetCursor(HCURSOR hCursor) { return g_current.exchange(hCursor); }

HCURSOR GetCursor() { return g_current.load(); }
