// Who answers MessageBoxW. The UI driver installs its handler; until then the
// default handler prints the caption and text to stderr and answers as a box
// that nobody answers would be closed: with the cancel-like button of its set
// (IDCANCEL, IDNO for MB_YESNO, IDABORT for MB_ABORTRETRYIGNORE, IDOK for MB_OK).
#pragma once
#include <windef.h>

namespace gm {

using MessageBoxHandler = int (*)(HWND hWnd, LPCWSTR text, LPCWSTR caption, UINT type);

// Installs a handler (null restores the default one); returns the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
int DefaultMessageBoxHandler(HWND hWnd, LPCWSTR text, LPCWSTR caption, UINT type);

}  // namespace gm
