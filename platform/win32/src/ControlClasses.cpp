// Registers the control classes and the dialog class when the library loads, as
// the system's classes exist before any program runs.
#include <commctrl.h>
#include <windows.h>

#include "Controls.h"

#include <algorithm>

namespace gm::win {

// Asks through the window's own procedure, so a control that makes up its text, such as a
// list-only combo box, gives its own answer. The extra unit is for the terminator and is trimmed
// off again.
std::u16string WindowText(HWND hWnd) {
  const int n = GetWindowTextLengthW(hWnd);
  std::u16string text(static_cast<size_t>(n) + 1, u'\0');
  const int got = GetWindowTextW(hWnd, text.data(), n + 1);
  text.resize(static_cast<size_t>(std::max(got, 0)));
  return text;
}

// Goes straight to the default procedure, past the control's own WM_GETTEXT. A control can
// therefore call it while answering that message without calling itself.
std::u16string StoredText(HWND hWnd) {
  const LRESULT n = DefWindowProcW(hWnd, WM_GETTEXTLENGTH, 0, 0);
  std::u16string text(static_cast<size_t>(n) + 1, u'\0');
  text.resize(
      static_cast<size_t>(DefWindowProcW(hWnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// Bypasses the control's WM_SETTEXT in the same way, so storing text does not run its selection or
// caret handling.
void StoreText(HWND hWnd, const std::u16string& text) {
  DefWindowProcW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

LRESULT CopyText(const std::u16string& text, LPWSTR buffer, size_t cch) {
  if (!buffer || cch == 0) return 0;
  // Cuts the text to leave room for the terminator: "abcdef" with cch 4 stores "abc" and returns
  // 3.
  const size_t n = std::min(text.size(), cch - 1);
  std::memcpy(buffer, text.data(), n * sizeof(WCHAR));
  buffer[n] = 0;
  return static_cast<LRESULT>(n);
}

int CompareNoCase(const std::u16string& a, const std::u16string& b) { return _wcsicmp(a.c_str(), b.c_str()); }

bool EqualsNoCase(const std::u16string& a, const std::u16string& b) { return CompareNoCase(a, b) == 0; }

bool StartsWithNoCase(const std::u16string& text, const std::u16string& prefix) {
  return prefix.size() <= text.size() && _wcsnicmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

int RowHeight(HWND hWnd) {
  auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(hWnd, WM_GETFONT, 0, 0));
  // Without a font the row is 13 + 4 = 17 high; a font 16 high gives 20.
  int height = 13;
  if (font) {
    HDC dc = GetDC(hWnd);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    if (GetTextMetricsW(dc, &tm) && tm.tmHeight > 0) height = tm.tmHeight;
    // The font must be selected out again before the device context is given back.
    SelectObject(dc, old);
    ReleaseDC(hWnd, dc);
  }
  return height + 4;
}

namespace {

struct SystemClasses {
  SystemClasses() {
    HINSTANCE self = GetModuleHandleW(u"kernel32.dll");
    const struct {
      LPCWSTR name;
      WNDPROC proc;
      int extra;
    } classes[] = {
        {u"Button", ButtonProc, sizeof(LONG_PTR)},          {u"Edit", EditProc, sizeof(LONG_PTR)},
        {u"Static", StaticProc, sizeof(LONG_PTR)},          {u"ComboBox", ComboBoxProc, sizeof(LONG_PTR)},
        {u"ListBox", ListBoxProc, sizeof(LONG_PTR)},        {WC_LISTVIEWW, ListViewProc, sizeof(LONG_PTR)},
        {UPDOWN_CLASSW, UpDownProc, sizeof(LONG_PTR)},      {PROGRESS_CLASSW, ProgressProc, sizeof(LONG_PTR)},
        {WC_TABCONTROLW, TabControlProc, sizeof(LONG_PTR)}, {u"#32770", DefDlgProcW, DLGWINDOWEXTRA},
    };
    for (const auto& c : classes) {
      WNDCLASSW wc{};
      // CS_GLOBALCLASS lets a program create these classes under its own instance handle, although
      // they are registered under another module's.
      wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
      wc.lpfnWndProc = c.proc;
      wc.cbWndExtra = c.extra;
      wc.hInstance = self;
      wc.lpszClassName = c.name;
      RegisterClassW(&wc);
    }
  }
};

// Its constructor does the registering during static initialization. The order across source files
// is not fixed, so a static object elsewhere cannot count on the classes yet.
const SystemClasses g_systemClasses;

}  // namespace
}  // namespace gm::win

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
  // The classes are registered already, so only the structure's size is checked.
  return picce && picce->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}

void InitCommonControls() {}
