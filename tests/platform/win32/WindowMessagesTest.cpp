// Hidden windows and their messages: classes, creation and destruction, captions,
// window values, sent and posted messages, the queue, timers and the host's pump.
#include <windows.h>

#include <gm/MessagePump.h>
#include <gm/Utf.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Event {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// Filled by RecordingProc for the windows of kClass and read by the tests. SetUp clears it; tests
// clear it again to leave out the messages of creating or destroying a window.
std::vector<Event> g_events;
// What the window procedure answers to WM_CREATE: 0 lets the creation go on, -1 refuses it.
LRESULT g_createResult = 0;
// The answer to WM_NCCREATE, which comes before WM_CREATE; FALSE ends the creation at that earlier
// step.
BOOL g_ncCreateResult = TRUE;
// Posted from inside the window procedure when it handles this message.
UINT g_repostOn = 0;
std::string g_copied;

// Records each message before handling it, so refused and unknown messages show up too. Cases that
// return directly skip both the reposting and DefWindowProcW; the others go on to the default
// handling, on which captions and closing depend.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  g_events.push_back({hwnd, msg, wParam, lParam});
  switch (msg) {
    case WM_NCCREATE:
      if (!g_ncCreateResult) return FALSE;
      break;
    case WM_CREATE: return g_createResult;
    case WM_COPYDATA: {
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      // The data is counted by cbData and need not end in a null. It is copied because it belongs
      // to the sender and is valid only during the call.
      g_copied.assign(static_cast<const char*>(cds->lpData), cds->cbData);
      // The answer combines both numbers of the record, so the sender can tell that each arrived:
      // 5 and 11 bytes give 16.
      return static_cast<LRESULT>(cds->dwData + cds->cbData);
    }
    // The factor makes the two parameters distinguishable: 3 and 4 give 10, swapped they would
    // give 11.
    case WM_USER + 7: return static_cast<LRESULT>(wParam * 2 + lParam);
    default: break;
  }
  // Posting only queues the message, so the procedure is not entered again from here.
  if (g_repostOn && msg == g_repostOn) PostMessageW(hwnd, WM_USER + 50, 0, 0);
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Filters by window because the record mixes the messages of all windows; their order is kept.
std::vector<UINT> MessagesOf(HWND hwnd) {
  std::vector<UINT> out;
  for (const Event& e : g_events)
    if (e.hwnd == hwnd) out.push_back(e.msg);
  return out;
}

const WCHAR* const kClass = _T("GmTestWindowClass");

// Registers one window class per test around RecordingProc and takes it away again afterwards.
// Windows made through Create are remembered for TearDown, so a test that stops early leaves
// nothing for the next one.
class WindowMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    // The globals are reset before the class exists, so no window can be created with the answers
    // of the test before.
    g_events.clear();
    g_createResult = 0;
    g_ncCreateResult = TRUE;
    g_repostOn = 0;
    g_copied.clear();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RecordingProc;
    // Room for two pointer-sized values per window, at offsets 0 and sizeof(LONG_PTR).
    // SubclassProc keeps the previous procedure in the first, WindowValues uses the second.
    wc.cbWndExtra = 2 * sizeof(LONG_PTR);
    wc.lpszClassName = kClass;
    m_atom = RegisterClassExW(&wc);
    ASSERT_NE(0, m_atom);
  }
  void TearDown() override {
    // Windows go first, because a class that still has windows cannot be unregistered. The check
    // skips those a test destroyed itself and children that went with their parent.
    for (HWND hwnd : m_windows)
      if (IsWindow(hwnd)) DestroyWindow(hwnd);
    gm::PumpPostedMessages();
    MSG msg;
    // PumpPostedMessages leaves a quit message in place, so the rest of the queue is emptied here.
    // A leftover would end the message loop of a later test.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_TRUE(UnregisterClassW(kClass, nullptr));
  }
  HWND Create(const WCHAR* caption, DWORD style = WS_POPUP, HWND parent = nullptr) {
    HWND hwnd = CreateWindowExW(0, kClass, caption, style, 0, 0, 100, 50, parent, nullptr, nullptr, nullptr);
    // A refused creation is passed on as null and not remembered, so tests can check refusals
    // through this function as well.
    if (hwnd) m_windows.push_back(hwnd);
    return hwnd;
  }
  ATOM m_atom = 0;
  std::vector<HWND> m_windows;
};

// The receiver reads the record through a raw pointer, so the layout has to be exact. With 8-byte
// pointers the members lie at 0, 8 and 16, and padding after the 4-byte cbData brings the size to
// 24.
TEST_F(WindowMessages, RecordLayoutsAreWindows) {
  static_assert(sizeof(COPYDATASTRUCT) == 3 * sizeof(void*));
  static_assert(offsetof(COPYDATASTRUCT, cbData) == sizeof(ULONG_PTR));
  static_assert(offsetof(COPYDATASTRUCT, lpData) == 2 * sizeof(void*));
  EXPECT_EQ(0x004A, WM_COPYDATA);
  EXPECT_EQ(0x0400, WM_USER);
}

TEST_F(WindowMessages, ClassRegistrationErrors) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = _T("gmtestwindowclass");  // names ignore case
  EXPECT_EQ(0, RegisterClassW(&wc));
  EXPECT_EQ(DWORD{ERROR_CLASS_ALREADY_EXISTS}, GetLastError());
  // A class without a window procedure is refused even though its name is free.
  wc.lpfnWndProc = nullptr;
  wc.lpszClassName = _T("GmOther");
  EXPECT_EQ(0, RegisterClassW(&wc));
  EXPECT_EQ(DWORD{ERROR_INVALID_PARAMETER}, GetLastError());

  EXPECT_EQ(nullptr, CreateWindowExW(0, _T("GmNoSuchClass"), _T("x"), 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                     nullptr));
  EXPECT_EQ(DWORD{ERROR_CANNOT_FIND_WND_CLASS}, GetLastError());

  // A single living window is enough to keep the class registered.
  HWND hwnd = Create(_T("Busy"));
  ASSERT_NE(nullptr, hwnd);
  EXPECT_FALSE(UnregisterClassW(kClass, nullptr));
  EXPECT_EQ(DWORD{ERROR_CLASS_HAS_WINDOWS}, GetLastError());
  EXPECT_FALSE(UnregisterClassW(_T("GmNoSuchClass"), nullptr));
  EXPECT_EQ(DWORD{ERROR_CLASS_DOES_NOT_EXIST}, GetLastError());
  // The class can also be named by its atom.
  HWND byAtom = CreateWindowExW(0, MAKEINTATOM(m_atom), _T("Atom"), WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                nullptr);
  ASSERT_NE(nullptr, byAtom);
  // This window was not made through Create, so it has to be added by hand; otherwise it would
  // still exist when TearDown unregisters the class.
  m_windows.push_back(byAtom);
}

TEST_F(WindowMessages, CreationAndDestructionSendTheirMessages) {
  HWND hwnd = Create(_T("Receiver"));
  ASSERT_NE(nullptr, hwnd);
  EXPECT_EQ((std::vector<UINT>{WM_NCCREATE, WM_CREATE}), MessagesOf(hwnd));
  // Index 1 is WM_CREATE. The creation structure lives only while the window is being created, so
  // afterwards the pointer may be compared but not followed.
  const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(g_events[1].lParam);
  EXPECT_NE(nullptr, cs);
  g_events.clear();
  EXPECT_TRUE(DestroyWindow(hwnd));
  EXPECT_EQ((std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}), MessagesOf(hwnd));
  EXPECT_FALSE(IsWindow(hwnd));
  // Destroying a window twice fails with an error and sends no second round of messages to check
  // for.
  EXPECT_FALSE(DestroyWindow(hwnd));
  EXPECT_EQ(DWORD{ERROR_INVALID_WINDOW_HANDLE}, GetLastError());
  // A new window never gets the handle of a destroyed one.
  HWND next = Create(_T("Receiver"));
  EXPECT_NE(hwnd, next);
}

TEST_F(WindowMessages, RefusedCreationLeavesNoWindow) {
  struct Case {
    BOOL ncCreate;
    LRESULT create;
    std::vector<UINT> messages;
  };
  // A refusal in WM_NCCREATE skips both WM_CREATE and WM_DESTROY. A refusal in WM_CREATE goes
  // through the whole destruction, so a procedure can release there what it had set up.
  const Case cases[] = {
      {FALSE, 0, {WM_NCCREATE, WM_NCDESTROY}},
      {TRUE, -1, {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
  };
  for (const Case& c : cases) {
    g_events.clear();
    g_ncCreateResult = c.ncCreate;
    g_createResult = c.create;
    // Create returns null here, so the handle of the short-lived window is taken from the first
    // recorded event.
    EXPECT_EQ(nullptr, Create(_T("Refused")));
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(c.messages, MessagesOf(g_events.front().hwnd));
    EXPECT_FALSE(IsWindow(g_events.front().hwnd));
    EXPECT_EQ(nullptr, FindWindowW(nullptr, _T("Refused")));
  }
}

TEST_F(WindowMessages, FindWindowByCaptionAndClass) {
  // Two windows with the same caption: the newer one is found first, and the older one once the
  // newer is destroyed.
  HWND older = Create(_T("2815DA81-AD05-4739-A2AA-3929B1E3CF56"));
  HWND newer = Create(_T("2815DA81-AD05-4739-A2AA-3929B1E3CF56"));
  HWND child = Create(_T("Child caption"), WS_CHILD, newer);
  HWND messageOnly = Create(_T("Message only"), WS_POPUP, HWND_MESSAGE);
  ASSERT_TRUE(older && newer && child && messageOnly);
  // Upper and lower case do not matter, but the caption must match in full: the first eight
  // characters alone find nothing. If a class is given, it has to match too.
  EXPECT_EQ(newer, FindWindowW(nullptr, _T("2815da81-ad05-4739-a2aa-3929b1e3cf56")));
  EXPECT_EQ(newer, FindWindowW(kClass, _T("2815DA81-AD05-4739-A2AA-3929B1E3CF56")));
  EXPECT_EQ(nullptr, FindWindowW(_T("OtherClass"), _T("2815DA81-AD05-4739-A2AA-3929B1E3CF56")));
  // Neither a child nor a window under HWND_MESSAGE is top-level, so the search does not see them.
  EXPECT_EQ(nullptr, FindWindowW(nullptr, _T("Child caption")));
  EXPECT_EQ(nullptr, FindWindowW(nullptr, _T("Message only")));
  EXPECT_EQ(nullptr, FindWindowW(nullptr, _T("2815DA81")));
  DestroyWindow(newer);
  EXPECT_FALSE(IsWindow(child)) << "children go with their parent";
  EXPECT_EQ(older, FindWindowW(nullptr, _T("2815DA81-AD05-4739-A2AA-3929B1E3CF56")));
  // A top-level window may not carry WS_CHILD.
  EXPECT_EQ(nullptr, Create(_T("Orphan"), WS_CHILD));
  EXPECT_EQ(DWORD{ERROR_TLW_WITH_WSCHILD}, GetLastError());
}

TEST_F(WindowMessages, CaptionGoesThroughTheWindowProcedure) {
  HWND hwnd = Create(_T("First"));
  // Drops the creation messages, so the list checked below starts with WM_SETTEXT.
  g_events.clear();
  EXPECT_TRUE(SetWindowTextW(hwnd, _T("Second caption")));
  // Finding the window by its new caption sends it nothing: no message for this search appears in
  // the list below.
  EXPECT_EQ(hwnd, FindWindowW(nullptr, _T("SECOND CAPTION")));
  WCHAR buffer[7];
  // Seven elements take six characters and the terminator, so the text is cut to "Second". The
  // length call still reports all 14.
  EXPECT_EQ(6, GetWindowTextW(hwnd, buffer, 7));
  EXPECT_EQ(std::u16string(_T("Second")), buffer);
  EXPECT_EQ(14, GetWindowTextLengthW(hwnd));
  EXPECT_EQ((std::vector<UINT>{WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH}), MessagesOf(hwnd));
  EXPECT_EQ(0, GetWindowTextW(hwnd, buffer, 0));
}

TEST_F(WindowMessages, WindowValues) {
  HWND hwnd = Create(_T("Values"));
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(RecordingProc), GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
  // The setter returns the value it replaces: first the initial 0, then 1234.
  EXPECT_EQ(0, SetWindowLongPtrW(hwnd, GWLP_USERDATA, 1234));
  EXPECT_EQ(1234, SetWindowLongPtrW(hwnd, GWLP_USERDATA, 99));
  EXPECT_EQ(99, GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  EXPECT_EQ(0, SetWindowLongPtrW(hwnd, sizeof(LONG_PTR), 77));
  EXPECT_EQ(77, GetWindowLongPtrW(hwnd, sizeof(LONG_PTR)));
  // 0 is also a valid stored value, so a failure shows only in the last error, which must be
  // cleared first.
  SetLastError(0);
  // This offset lies just behind the two reserved values, so it is the first one out of range.
  EXPECT_EQ(0, GetWindowLongPtrW(hwnd, 2 * sizeof(LONG_PTR)));
  EXPECT_EQ(DWORD{ERROR_INVALID_INDEX}, GetLastError());
  EXPECT_EQ(0, GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE);
}

// Wraps the procedure it replaced, whose address it reads from the window's first extra value.
// That value has to be stored before the next message arrives. The added 1000 shows that the call
// came through here.
LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, 0));
  if (msg == WM_USER + 7) return 1000 + CallWindowProcW(previous, hwnd, msg, wParam, lParam);
  return CallWindowProcW(previous, hwnd, msg, wParam, lParam);
}

TEST_F(WindowMessages, SubclassedProcedureSeesMessagesFirst) {
  HWND hwnd = Create(_T("Subclassed"));
  LONG_PTR previous = SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc));
  SetWindowLongPtrW(hwnd, 0, previous);
  // The recording procedure answers 3 * 2 + 4 = 10, and the subclass procedure adds 1000 on the
  // way back.
  EXPECT_EQ(1000 + 2 * 3 + 4, SendMessageW(hwnd, WM_USER + 7, 3, 4));
}

TEST_F(WindowMessages, SentCopyDataArrivesBeforeTheCallReturns) {
  HWND hwnd = Create(_T("Copy"));
  char record[] = "cell record";
  // The size leaves out the terminator: 11 bytes for "cell record".
  COPYDATASTRUCT cds{5, static_cast<DWORD>(sizeof record - 1), record};
  EXPECT_EQ(LRESULT{5 + 11}, SendMessageW(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)));
  EXPECT_EQ("cell record", g_copied);
  // The record refers to the sender's memory: it cannot wait in a queue.
  EXPECT_FALSE(PostMessageW(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)));
  EXPECT_EQ(DWORD{ERROR_MESSAGE_SYNC_ONLY}, GetLastError());
  // A handle that belongs to no window: the call returns 0 and reports the reason through the last
  // error.
  EXPECT_EQ(0, SendMessageW(reinterpret_cast<HWND>(0x4), WM_USER, 0, 0));
  EXPECT_EQ(DWORD{ERROR_INVALID_WINDOW_HANDLE}, GetLastError());
}

TEST_F(WindowMessages, PostedMessagesWaitForThePump) {
  HWND hwnd = Create(_T("Posted"));
  g_events.clear();
  EXPECT_TRUE(PostMessageW(hwnd, WM_USER + 101, 3, 2));
  EXPECT_TRUE(PostMessageW(hwnd, WM_USER + 102, 0, 1));
  // Posting must not call the window procedure; the messages wait until the pump runs.
  EXPECT_TRUE(MessagesOf(hwnd).empty());
  g_repostOn = WM_USER + 102;  // a message posted while pumping is pumped too
  // Two posted messages and the one that the procedure posts while handling the second. The new
  // one joins the end of the queue and is handled in the same run.
  EXPECT_EQ(3, gm::PumpPostedMessages());
  EXPECT_EQ((std::vector<UINT>{WM_USER + 101, WM_USER + 102, WM_USER + 50}), MessagesOf(hwnd));
  EXPECT_EQ(WPARAM{3}, g_events[0].wParam);
  EXPECT_EQ(0, gm::PumpPostedMessages());

  EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(0x4), WM_USER, 0, 0));
  EXPECT_EQ(DWORD{ERROR_INVALID_WINDOW_HANDLE}, GetLastError());
}

TEST_F(WindowMessages, MessagesOfADestroyedWindowAreDropped) {
  HWND hwnd = Create(_T("Short-lived"));
  PostMessageW(hwnd, WM_USER + 103, 0, 0);
  DestroyWindow(hwnd);
  // Cleared after the destruction, whose own messages would otherwise be in the record. The
  // message posted before it must neither be counted nor delivered.
  g_events.clear();
  EXPECT_EQ(0, gm::PumpPostedMessages());
  EXPECT_TRUE(g_events.empty());
}

TEST_F(WindowMessages, PeekFiltersAndQuitComesLast) {
  HWND a = Create(_T("A"));
  HWND b = Create(_T("B"));
  // Posted before the others, yet it is delivered only when no posted message is left, so no work
  // already queued is lost by quitting.
  PostQuitMessage(7);
  PostMessageW(a, WM_USER + 1, 0, 0);
  PostMessageW(b, WM_USER + 2, 0, 0);
  PostMessageW(nullptr, WM_APP, 0, 0);
  MSG msg{};
  // PM_NOREMOVE leaves the message in the queue; the peek by number further down finds it again
  // and removes it.
  ASSERT_TRUE(PeekMessageW(&msg, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(UINT{WM_USER + 2}, msg.message);
  // A window filter of -1 selects messages posted to the thread itself, with no window. The older
  // message for the first window is passed over.
  ASSERT_TRUE(PeekMessageW(&msg, reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)), 0, 0, PM_REMOVE));
  EXPECT_EQ(UINT{WM_APP}, msg.message);
  EXPECT_EQ(nullptr, msg.hwnd);
  // The number range picks one message out of the middle without disturbing the one in front of
  // it.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
  EXPECT_EQ(b, msg.hwnd);
  ASSERT_EQ(TRUE, GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(UINT{WM_USER + 1}, msg.message);
  EXPECT_EQ(0, DispatchMessageW(&msg));
  // GetMessageW returns FALSE for WM_QUIT, which ends the usual message loop; wParam carries the
  // exit code given to PostQuitMessage.
  EXPECT_EQ(FALSE, GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(UINT{WM_QUIT}, msg.message);
  EXPECT_EQ(WPARAM{7}, msg.wParam);
  // The quit message was delivered once and is used up.
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  // An error is -1, not FALSE, so a loop that tests only for non-zero would keep running on it.
  EXPECT_EQ(-1, GetMessageW(&msg, reinterpret_cast<HWND>(0x4), 0, 0));
}

TEST_F(WindowMessages, PumpLeavesTheQuitMessage) {
  PostQuitMessage(3);
  // The quit message is not counted and stays for the loop that owns the thread; if the pump took
  // it, that loop would never learn that it should end.
  EXPECT_EQ(0, gm::PumpPostedMessages());
  MSG msg{};
  EXPECT_EQ(FALSE, GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(WPARAM{3}, msg.wParam);
}

TEST_F(WindowMessages, AnotherThreadPostsIntoThisThreadsQueue) {
  HWND hwnd = Create(_T("Cross"));
  // Starts at -1, so the 0 checked below must come from the call itself.
  LRESULT sent = -1;
  DWORD sendError = 0;
  std::thread other([&] {
    PostMessageW(hwnd, WM_USER + 104, 9, 0);
    // A posted message may cross threads, a sent one is refused: it would have to run the window
    // procedure of another thread.
    sent = SendMessageW(hwnd, WM_USER + 7, 1, 1);
    // The last error belongs to the calling thread, so it has to be read here and not after the
    // join.
    sendError = GetLastError();
  });
  // After the join the results can be read without a lock, and the posted message is already in
  // the queue.
  other.join();
  EXPECT_EQ(0, sent);
  EXPECT_EQ(DWORD{ERROR_CALL_NOT_IMPLEMENTED}, sendError);
  MSG msg{};
  ASSERT_EQ(TRUE, GetMessageW(&msg, hwnd, 0, 0));
  EXPECT_EQ(UINT{WM_USER + 104}, msg.message);
  EXPECT_EQ(WPARAM{9}, msg.wParam);
}

TEST_F(WindowMessages, CloseDestroysAndShowWindowKeepsState) {
  HWND hwnd = Create(_T("Frame"), WS_OVERLAPPEDWINDOW);
  g_events.clear();
  // ShowWindow returns whether the window was visible before, not whether the call worked: FALSE
  // for the first showing, TRUE for the next call.
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_TRUE(ShowWindow(hwnd, SW_MINIMIZE));
  EXPECT_TRUE(IsIconic(hwnd));
  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_FALSE(IsIconic(hwnd));
  ShowWindow(hwnd, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  // Showing activates the top-level window, hiding it gives the activation away.
  EXPECT_EQ((std::vector<UINT>{WM_SHOWWINDOW, WM_ACTIVATE, WM_SHOWWINDOW, WM_ACTIVATE}), MessagesOf(hwnd));
  EXPECT_EQ(nullptr, GetActiveWindow());
  EXPECT_TRUE(SetForegroundWindow(hwnd));
  EXPECT_EQ(hwnd, GetForegroundWindow());
  // The procedure does nothing with WM_CLOSE itself; the default handling destroys the window.
  SendMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(nullptr, GetForegroundWindow());
}

}  // namespace

namespace {

TEST(WindowsAcrossModules, AModulesWindowIsFoundByClassAndCaptionAndTakesRecords) {
  const std::u16string path = gm::FromUtf8(GM_WINDOW_MODULE);
  HMODULE module = LoadLibraryW(path.c_str());
  ASSERT_NE(nullptr, module);
  // GetProcAddress returns untyped addresses, so these casts must agree with the signatures of the
  // functions in the module.
  auto create = reinterpret_cast<HWND (*)(LPCWSTR)>(GetProcAddress(module, "GmCreateModuleWindow"));
  auto received = reinterpret_cast<const char* (*)()>(GetProcAddress(module, "GmModuleReceived"));
  ASSERT_TRUE(create && received);
  HWND hwnd = create(_T("2815DA81-AD05-4739-A2AA-3929B1E3CF56"));
  ASSERT_NE(nullptr, hwnd);
  EXPECT_EQ(hwnd, FindWindowW(_T("GmModuleWindow"), _T("2815DA81-AD05-4739-A2AA-3929B1E3CF56")));
  EXPECT_EQ(hwnd, FindWindowW(nullptr, _T("2815DA81-AD05-4739-A2AA-3929B1E3CF56")));
  char record[] = "a cell";
  COPYDATASTRUCT cds{0, static_cast<DWORD>(sizeof record - 1), record};
  // The record crosses into the module by a plain SendMessageW; what arrived is then read back
  // through the module's own function.
  EXPECT_EQ(1, SendMessageW(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)));
  EXPECT_STREQ("a cell", received());
  // Window and class must go before the library is unloaded, while the code of their window
  // procedure is still in memory.
  EXPECT_TRUE(DestroyWindow(hwnd));
  EXPECT_TRUE(UnregisterClassW(_T("GmModuleWindow"), module));
  FreeLibrary(module);
}

}  // namespace

namespace {

// Filled by CollectUntilStop. SetUp does not clear it, so the test does so before each enumeration
// it compares.
std::vector<HWND> g_enumerated;

// Returns FALSE at the window given as stopAt, after recording it, so that window is the last in
// the list. With 0 it never matches and the enumeration runs to its end.
BOOL CALLBACK CollectUntilStop(HWND hwnd, LPARAM stopAt) {
  g_enumerated.push_back(hwnd);
  return reinterpret_cast<HWND>(stopAt) != hwnd;
}

TEST_F(WindowMessages, ChildWindowsAreEnumeratedDepthFirstUntilTheCallbackStops) {
  HWND top = Create(_T("Top"));
  HWND first = Create(_T("First"), WS_CHILD, top);
  HWND inner = Create(_T("Inner"), WS_CHILD, first);
  HWND second = Create(_T("Second"), WS_CHILD, top);
  HWND other = Create(_T("Other"));
  g_enumerated.clear();
  // Inner comes before Second although it lies a level deeper, and the unrelated top-level window
  // is not listed.
  EXPECT_TRUE(EnumChildWindows(top, CollectUntilStop, 0));
  EXPECT_EQ(g_enumerated, (std::vector<HWND>{first, inner, second})) << "each child before its own children";
  g_enumerated.clear();
  EnumChildWindows(top, CollectUntilStop, reinterpret_cast<LPARAM>(inner));
  EXPECT_EQ(g_enumerated, (std::vector<HWND>{first, inner})) << "FALSE stops the enumeration";
  g_enumerated.clear();
  // Having no children is a success with no calls, unlike the missing callback or destroyed window
  // below, which return FALSE.
  EXPECT_TRUE(EnumChildWindows(other, CollectUntilStop, 0));
  EXPECT_TRUE(g_enumerated.empty());
  EXPECT_FALSE(EnumChildWindows(other, nullptr, 0));
  DestroyWindow(other);
  EXPECT_FALSE(EnumChildWindows(other, CollectUntilStop, 0)) << "a window that is gone";
}

// ---- Timers ----

struct TimerCall {
  HWND hwnd;
  UINT msg;
  UINT_PTR id;
};
// Filled by RecordingTimerProc; SetUp leaves it alone, so the test that uses it clears it first.
std::vector<TimerCall> g_timerCalls;

VOID CALLBACK RecordingTimerProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD) { g_timerCalls.push_back({hwnd, msg, id}); }

// Long enough for a timer of the shortest interval to fall due.
void LetShortTimersFallDue() { std::this_thread::sleep_for(std::chrono::milliseconds(4 * USER_TIMER_MINIMUM)); }

// An hour in milliseconds, for timers that must exist without falling due during a test.
constexpr UINT kHour = 3600 * 1000;

TEST_F(WindowMessages, ATimerComesAfterPostedMessagesOncePerInterval) {
  HWND hwnd = Create(_T("Timed"));
  // Long enough that the next interval cannot pass between two calls.
  constexpr UINT kInterval = 300;
  EXPECT_EQ(UINT_PTR{5}, SetTimer(hwnd, 5, kInterval, nullptr));
  EXPECT_EQ(UINT_PTR{6}, SetTimer(hwnd, 6, kHour, nullptr));
  PostMessageW(hwnd, WM_USER + 1, 0, 0);
  // After 350 ms the first timer has passed one interval of 300 and not yet two, and the hourly
  // one none.
  std::this_thread::sleep_for(std::chrono::milliseconds(kInterval + 50));
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE));
  EXPECT_EQ(UINT{WM_USER + 1}, msg.message) << "a posted message first";
  // Peeking without removal must not use up the interval: the next call has to deliver the same
  // timer.
  ASSERT_TRUE(PeekMessageW(&msg, hwnd, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE));
  EXPECT_EQ(UINT{WM_TIMER}, msg.message);
  EXPECT_EQ(hwnd, msg.hwnd);
  EXPECT_EQ(WPARAM{5}, msg.wParam);
  EXPECT_EQ(0, msg.lParam);
  EXPECT_FALSE(PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE)) << "one message per timer; the other is not due";
  g_events.clear();
  // The timer was set without a procedure, so its message goes to the window procedure like any
  // other.
  DispatchMessageW(&msg);
  ASSERT_EQ(1u, g_events.size());
  EXPECT_EQ(UINT{WM_TIMER}, g_events[0].msg);
  EXPECT_EQ(WPARAM{5}, g_events[0].wParam);

  // The second KillTimer fails because the first has already removed the timer.
  EXPECT_TRUE(KillTimer(hwnd, 5));
  EXPECT_FALSE(KillTimer(hwnd, 5));
  EXPECT_FALSE(KillTimer(nullptr, 6)) << "a window's timer is not the thread's";
  LetShortTimersFallDue();
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_TRUE(KillTimer(hwnd, 6));
}

TEST_F(WindowMessages, GetMessageWaitsForTheNextTimer) {
  HWND hwnd = Create(_T("Waiting"));
  ASSERT_NE(UINT_PTR{0}, SetTimer(hwnd, 1, USER_TIMER_MINIMUM, nullptr));
  MSG msg{};
  // Nothing is posted here, so the call has to block until the timer falls due. An implementation
  // that waits for posted messages alone would hang.
  ASSERT_EQ(TRUE, GetMessageW(&msg, hwnd, 0, 0));
  EXPECT_EQ(UINT{WM_TIMER}, msg.message);
  EXPECT_TRUE(KillTimer(hwnd, 1));
}

TEST_F(WindowMessages, OnlyALiveTimersProcedureIsCalled) {
  g_timerCalls.clear();
  // Without a window the id passed in need not be the one given, so the test goes on with the
  // returned one.
  const UINT_PTR id = SetTimer(nullptr, 77, USER_TIMER_MINIMUM, RecordingTimerProc);
  ASSERT_NE(UINT_PTR{0}, id);
  // Passing an id that is in use resets that timer instead of adding a second, so one message is
  // expected below.
  EXPECT_EQ(id, SetTimer(nullptr, id, USER_TIMER_MINIMUM, RecordingTimerProc)) << "the same timer, set again";
  LetShortTimersFallDue();
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)), 0, 0, PM_REMOVE));
  EXPECT_EQ(UINT{WM_TIMER}, msg.message);
  EXPECT_EQ(nullptr, msg.hwnd);
  EXPECT_EQ(id, msg.wParam);
  // The message carries the procedure in lParam, and DispatchMessageW calls that in place of a
  // window procedure.
  EXPECT_EQ(reinterpret_cast<LPARAM>(&RecordingTimerProc), msg.lParam);
  DispatchMessageW(&msg);
  ASSERT_EQ(1u, g_timerCalls.size());
  EXPECT_EQ(nullptr, g_timerCalls[0].hwnd);
  EXPECT_EQ(UINT{WM_TIMER}, g_timerCalls[0].msg);
  EXPECT_EQ(id, g_timerCalls[0].id);

  // A message naming a procedure that no live timer has calls nothing.
  MSG forged = msg;
  // The procedure address is still the real one, but no timer has this id, so the pair does not
  // match and nothing is called.
  forged.wParam = id + 1;
  DispatchMessageW(&forged);
  EXPECT_TRUE(KillTimer(nullptr, id));
  // The original message is intact, but its timer is gone. The count stays at 1 after both
  // dispatches.
  DispatchMessageW(&msg);
  EXPECT_EQ(1u, g_timerCalls.size());
}

TEST_F(WindowMessages, TheHostDispatchesDueTimersAndTheirWindowsTakeThemAlong) {
  HWND hwnd = Create(_T("Idle"));
  HWND gone = Create(_T("Gone"));
  // An interval of 0 is raised to USER_TIMER_MINIMUM, so the timer is due once after the wait and
  // does not fire without end.
  ASSERT_NE(UINT_PTR{0}, SetTimer(hwnd, 3, 0, nullptr)) << "held to the shortest interval";
  ASSERT_NE(UINT_PTR{0}, SetTimer(hwnd, 8, kHour, nullptr));
  ASSERT_NE(UINT_PTR{0}, SetTimer(gone, 4, USER_TIMER_MINIMUM, nullptr));
  EXPECT_EQ(UINT_PTR{0}, SetTimer(reinterpret_cast<HWND>(0x4), 1, USER_TIMER_MINIMUM, nullptr));
  // Destroying a window removes its timers too, so there is nothing left for KillTimer to find.
  DestroyWindow(gone);
  EXPECT_FALSE(KillTimer(gone, 4));
  LetShortTimersFallDue();
  g_events.clear();
  // One out of three timers: the hourly one is not due, and the one of the destroyed window no
  // longer exists.
  EXPECT_EQ(1, gm::DispatchDueTimers());
  EXPECT_EQ((std::vector<UINT>{WM_TIMER}), MessagesOf(hwnd));
  EXPECT_EQ(WPARAM{3}, g_events[0].wParam);
  EXPECT_TRUE(KillTimer(hwnd, 3));
  EXPECT_TRUE(KillTimer(hwnd, 8));
}

}  // namespace
