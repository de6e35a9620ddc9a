/*
 * Passes each message box to one replaceable handler, held in an atomic so that threads can swap
 * and call it concurrently; the default writes the text as an error line and answers at once.
 */
#include <gm/ConsoleLines.h>
#include <gm/MessageBoxHook.h>
#include <gm/Utf.h>
#include <tchar.h>
#include <winuser.h>

#include <atomic>
#include <cstdio>

namespace gm {
namespace {
std::atomic<MessageBoxHandler> g_handler{DefaultMessageBoxHandler};
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  // Null brings the default back, so the stored handler is callable without a check.
  return g_handler.exchange(handler ? handler : DefaultMessageBoxHandler);
}

int DefaultMessageBoxHandler(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
  std::string line = "[";
  line.append(ToUtf8(caption)).append("] ").append(ToUtf8(text));
  WriteErrorLine(line);
  switch (type & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDCANCEL;  // OKCANCEL, YESNOCANCEL, RETRYCANCEL, CANCELTRYCONTINUE
  }
}

}  // namespace gm

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  // Windows captions a box without a caption "Error".
  return gm::g_handler.load()(hWnd, lpText ? lpText : _T(""), lpCaption ? lpCaption : _T("Error"), uType);
}
