#include <acedads.h>
#include <gm/ConsoleLines.h>
#include <gm/HostFace.h>
#include <gm/Utf.h>

#include <atomic>
#include <cstdio>

namespace gm::cad {
namespace {

// The terminal gets no control characters but line ends and tabs: a message may quote
// bytes of a file, and raw escape sequences would act on the terminal. Others are shown
// as \xNN.
std::u16string Printable(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if ((c < 0x20 && c != u'\n' && c != u'\t') || (c >= 0x7F && c <= 0x9F)) {
      static const char16_t kHex[] = u"0123456789ABCDEF";
      out += u"\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += c;
    }
  }
  return out;
}

void WriteToStdout(const std::u16string& text) {
  const std::string bytes = gm::ToUtf8(Printable(text));
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
  gm::NoteStandardOutput(bytes);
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
