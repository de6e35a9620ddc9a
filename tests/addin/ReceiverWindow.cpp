/*
 * Creates a window under the caption GRIDMERE_RECEIVER_CAPTION and records the table messages sent
 * to it. The static window procedure finds its object through a map from handle to receiver, which
 * the constructor fills and Destroy empties. Other messages, and those of windows not in the map,
 * get the default handling.
 */
#include "ReceiverWindow.h"

#include <map>

namespace addintest {
namespace {

std::map<HWND, ReceiverWindow*>& Receivers() {
  static std::map<HWND, ReceiverWindow*> receivers;
  return receivers;
}

constexpr const WCHAR* kClass = u"GridmereTestReceiver";

}  // namespace

ReceiverWindow::ReceiverWindow() {
  // A class name can be registered once per process; after a failure the flag stays false and the
  // next receiver tries again.
  static bool registered = false;
  if (!registered) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &Procedure;
    windowClass.lpszClassName = kClass;
    registered = RegisterClassW(&windowClass) != 0;
  }
  m_hWnd = CreateWindowExW(0, kClass, GRIDMERE_RECEIVER_CAPTION, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  Receivers()[m_hWnd] = this;
}

ReceiverWindow::~ReceiverWindow() { Destroy(); }

void ReceiverWindow::Destroy() {
  if (!m_hWnd) return;
  Receivers().erase(m_hWnd);
  DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
}

LRESULT CALLBACK ReceiverWindow::Procedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = Receivers().find(hWnd);
  if (it != Receivers().end() &&
      (message == WM_TABLE_BEGIN || message == WM_TABLE_END || message == WM_COPYDATA)) {
    Message kept{message, wParam, lParam, {}};
    if (message == WM_COPYDATA) {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      // The sender's data is valid only during the call, so the bytes are copied.
      kept.record.assign(static_cast<const char*>(data->lpData), data->cbData);
    }
    it->second->m_messages.push_back(kept);
    if (message == WM_COPYDATA && it->second->m_onRecord) it->second->m_onRecord();
    if (message == WM_TABLE_BEGIN && it->second->m_bRefuseAreas) return kTableBeginRefused;
    return TRUE;
  }
  return DefWindowProcW(hWnd, message, wParam, lParam);
}

}  // namespace addintest
