// The window manager's own control classes: each control keeps its state in an
// object that its window's extra bytes point to, made at WM_NCCREATE and deleted
// at WM_NCDESTROY.
#pragma once
#include <windows.h>

#include "WindowUi.h"

#include <cstring>
#include <string>

namespace gm::win {

struct ControlState {
  virtual ~ControlState() = default;
  HFONT font = nullptr;
};

template <class State>
State* StateOf(HWND hWnd) {
  return static_cast<State*>(reinterpret_cast<ControlState*>(GetWindowLongPtrW(hWnd, 0)));
}

// Handles the messages every control shares (state lifetime, fonts); true when handled.
template <class State>
bool CommonControlMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (msg) {
    case WM_NCCREATE:
      SetWindowLongPtrW(hWnd, 0, reinterpret_cast<LONG_PTR>(static_cast<ControlState*>(new State)));
      result = DefWindowProcW(hWnd, msg, wParam, lParam);
      return true;
    case WM_NCDESTROY:
      delete reinterpret_cast<ControlState*>(SetWindowLongPtrW(hWnd, 0, 0));
      result = 0;
      return true;
    case WM_SETFONT:
      if (auto* state = StateOf<State>(hWnd)) state->font = reinterpret_cast<HFONT>(wParam);
      result = 0;
      return true;
    case WM_GETFONT: {
      auto* state = StateOf<State>(hWnd);
      result = reinterpret_cast<LRESULT>(state ? state->font : nullptr);
      return true;
    }
    default: return false;
  }
}

std::u16string WindowText(HWND hWnd);
// The window's own stored text, without asking its procedure.
std::u16string StoredText(HWND hWnd);
// Stores the text as the window's caption without any control's own handling.
void StoreText(HWND hWnd, const std::u16string& text);
// Copies text into a caller's buffer of cch characters; the count copied.
LRESULT CopyText(const std::u16string& text, LPWSTR buffer, size_t cch);
// Case-insensitive comparisons as the list controls make them.
bool StartsWithNoCase(const std::u16string& text, const std::u16string& prefix);
bool EqualsNoCase(const std::u16string& a, const std::u16string& b);
int CompareNoCase(const std::u16string& a, const std::u16string& b);

// The window procedures of the classes.
LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK UpDownProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ProgressProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TabControlProc(HWND, UINT, WPARAM, LPARAM);

// Row height of the list controls, from the control's font.
int RowHeight(HWND hWnd);

}  // namespace gm::win
