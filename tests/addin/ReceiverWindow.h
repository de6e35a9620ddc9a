// A stand-in for the plug-in's receiver window: a window with its caption that keeps
// every begin, record and end message it is sent.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "XlsRecords.h"

namespace addintest {

class ReceiverWindow {
 public:
  struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::string record;  // WM_COPYDATA: the bytes
  };

  ReceiverWindow();
  ~ReceiverWindow();
  ReceiverWindow(const ReceiverWindow&) = delete;
  ReceiverWindow& operator=(const ReceiverWindow&) = delete;

  HWND Handle() const { return m_hWnd; }
  const std::vector<Message>& Messages() const { return m_messages; }
  // Ends the window (as the plug-in's tear-down does).
  void Destroy();
  // Runs for every record after it is kept: a test makes a pass fail in its middle.
  void OnRecord(std::function<void()> action) { m_onRecord = std::move(action); }
  // Answers every begin message as the plug-in does for an area it cannot hold.
  void RefuseAreas() { m_bRefuseAreas = true; }

 private:
  static LRESULT CALLBACK Procedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  HWND m_hWnd = nullptr;
  std::vector<Message> m_messages;
  std::function<void()> m_onRecord;
  bool m_bRefuseAreas = false;
};

}  // namespace addintest
