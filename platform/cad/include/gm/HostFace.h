// What the host program gives the drawing platform: where command-line text goes and
// which windows are the host's main and drawing windows. The console host installs
// its own; until then text goes to stdout and there are no windows.
#pragma once
#include <windef.h>

#include <string>

namespace gm::cad {

using CommandLineHandler = void (*)(const std::u16string& text);

// Installs a handler (null restores the default, which writes UTF-8 to stdout);
// returns the previous one.
CommandLineHandler SetCommandLineHandler(CommandLineHandler handler);
void WriteCommandLine(const std::u16string& text);

// The windows that adsw_acadMainWnd and adsw_acadDocWnd report (null: none).
void SetHostWindows(HWND mainWindow, HWND drawingWindow);

}  // namespace gm::cad
