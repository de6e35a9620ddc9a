#include <acedads.h>
#include <gm/HostFace.h>
#include <gm/Utf.h>

#include <atomic>
#include <cstdio>

namespace gm::cad {
namespace {

void WriteToStdout(const std::u16string& text) {
  const std::string bytes = gm::ToUtf8(text);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

std::atomic<CommandLineHandler> g_commandLine{WriteToStdout};
std::atomic<HWND> g_mainWindow{nullptr};
std::atomic<HWND> g_drawingWindow{nullptr};

}  // namespace

CommandLineHandler SetCommandLineHandler(CommandLineHandler handler) {
  return g_commandLine.exchange(handler ? handler : WriteToStdout);
}

void WriteCommandLine(const std::u16string& text) { g_commandLine.load()(text); }

void SetHostWindows(HWND mainWindow, HWND drawingWindow) {
  g_mainWindow = mainWindow;
  g_drawingWindow = drawingWindow;
}

}  // namespace gm::cad

HWND adsw_acadMainWnd() { return gm::cad::g_mainWindow.load(); }
HWND adsw_acadDocWnd() { return gm::cad::g_drawingWindow.load(); }
